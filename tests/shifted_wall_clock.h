// SPDX-License-Identifier: GPL-3.0-or-later
// The program's wall clock set to a time of today and moved by the test while real time goes on:
// libfaketime reads the offset from a file at every reading of the clock, and leaves the
// monotonic clock alone, so the program's timers keep to real time.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <QProcessEnvironment>

class ShiftedWallClock {
public:
    explicit ShiftedWallClock(std::filesystem::path file) : file_(std::move(file)) {}

    // What the program's environment needs for it.
    void AddTo(QProcessEnvironment& environment) const {
        environment.insert("LD_PRELOAD", FAKETIME_LIBRARY);
        environment.insert("FAKETIME_TIMESTAMP_FILE", QString::fromStdString(file_.string()));
        environment.insert("FAKETIME_NO_CACHE", "1");
        environment.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    }

    // Sets the program's wall clock to this time of today, local time; it runs on from there.
    void Set(int hour, int minute, int second) {
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        offset_ = mktime(&local) - now;
        // Replaced whole, so that the program never reads a file half written.
        std::filesystem::path written = file_;
        written += ".new";
        std::ofstream(written) << (offset_ < 0 ? "" : "+") << offset_ << "\n";
        std::filesystem::rename(written, file_);
    }

    // Of the program's wall clock from real time, in seconds.
    time_t Offset() const { return offset_; }

private:
    std::filesystem::path file_;
    time_t offset_ = 0;
};
