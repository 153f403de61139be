// SPDX-License-Identifier: GPL-3.0-or-later
// A wall clock of the test's choosing for the program under test, through the faketime library:
// the offset from real time lies in a file that the library reads again at every reading of the
// clock, so the test can set the time while the program runs.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <QProcessEnvironment>
#include <QString>

// The environment that runs a program on the clock kept in `file`. Only the wall clock is
// shifted; the monotonic and boot-time clocks keep to real time.
inline QProcessEnvironment ShiftedClockEnvironment(const QString& file) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", FAKETIME_LIBRARY);
    environment.insert("FAKETIME_TIMESTAMP_FILE", file);
    environment.insert("FAKETIME_NO_CACHE", "1");
    environment.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    return environment;
}

// Sets the clock kept in `file` to this time of today, local time; it runs on from there.
// Returns the offset from real time in seconds.
inline long ShiftClockTo(const std::string& file, int hour, int minute, int second) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const long offset = long(mktime(&local) - now);
    // Replaced whole, so that the program never reads a file half written.
    std::ofstream(file + ".new") << (offset < 0 ? "" : "+") << offset << "\n";
    std::filesystem::rename(file + ".new", file);
    return offset;
}
