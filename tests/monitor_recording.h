// SPDX-License-Identifier: GPL-3.0-or-later
// Records a sound server's source (a null sink's monitor) as raw CD-format samples into a file
// while it lives, through parec.
#pragma once

#include "tests/cd_test_disc.h"
#include "tests/pulse_server.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

class MonitorRecording {
public:
    // Returns once the server lists the recording.
    MonitorRecording(const PulseServer& server, const std::string& source,
                     std::filesystem::path file)
        : file_(std::move(file)) {
        const std::string path = file_.string();
        const std::string device = "--device=" + source;
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            execlp("parec", "parec", device.c_str(), "--raw", "--format=s16le", "--rate=44100",
                   "--channels=2", nullptr);
            _exit(127);
        }
        for (int i = 0; i < 200 && server.Pactl("list short source-outputs").empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~MonitorRecording() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // The sample pairs recorded so far, without the silence around and between the sound.
    std::string Sound() const {
        const std::string raw = ReadWholeFile(file_);
        std::string sound;
        for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
            if (raw.compare(i, 4, std::string(4, '\0')) != 0) {
                sound.append(raw, i, 4);
            }
        }
        return sound;
    }

private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
};
