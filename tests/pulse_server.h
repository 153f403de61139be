// SPDX-License-Identifier: GPL-3.0-or-later
// A private PulseAudio server for integration tests, with one null sink, "chronella". The
// constructor points this process's environment at it: HOME holds an ALSA configuration whose
// "default" PCM and control are the server's, so it must run before ALSA is first used. The
// server is stopped by the destructor and dies with the test process if that ends first.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class PulseServer {
public:
    // `asoundrc` is added to the ALSA configuration after the defaults.
    explicit PulseServer(const std::string& asoundrc = "") {
        char pattern[] = "/tmp/chronella-pulse-XXXXXX";
        if (!mkdtemp(pattern)) {
            return;
        }
        dir_ = pattern;
        const std::string home = dir_ + "/home";
        const std::string run = dir_ + "/run";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(run);
        std::ofstream(home + "/.asoundrc") << "pcm.!default { type pulse }\n"
                                              "ctl.!default { type pulse }\n"
                                           << asoundrc;
        std::ofstream(dir_ + "/client.conf") << "autospawn = no\n";
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        setenv("PULSE_RUNTIME_PATH", run.c_str(), 1);
        setenv("PULSE_STATE_PATH", (dir_ + "/state").c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (dir_ + "/client.conf").c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + run + "/native").c_str(), 1);

        Start();
    }

    ~PulseServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server on the same socket, after Kill; true once it answers.
    bool Start() {
        // Everything the child needs is prepared here: after fork it only makes system calls.
        const std::string log = dir_ + "/pulse.log";
        const std::string socket =
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_ + "/run/native";
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) {
                _exit(1);
            }
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
                   "--exit-idle-time=-1", "--disallow-exit",
                   "--load=module-null-sink sink_name=chronella", socket.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        for (int i = 0; i < 200 && pid_ > 0 && !Running(); ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1; // the server could not start; Log() says why
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Running();
    }

    // Ends the server at once, as a crash would, leaving its socket file behind.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    // The server answers.
    bool Running() const { return pid_ > 0 && !Pactl("info").empty(); }

    // Runs pactl with `arguments` against this server; its output, empty when it failed.
    std::string Pactl(const std::string& arguments) const {
        std::string output;
        FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r");
        if (!pipe) {
            return output;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        return pclose(pipe) == 0 ? output : "";
    }

    // The null sink's volume on its front-left channel (65536 is full), -1 when unknown.
    long SinkVolume() const {
        const std::string out = Pactl("get-sink-volume chronella");
        const auto at = out.find("front-left: ");
        return at == std::string::npos ? -1L : std::strtol(out.c_str() + at + 12, nullptr, 10);
    }

    // The log the server wrote, for failure messages.
    std::string Log() const {
        std::ifstream in(dir_ + "/pulse.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
};
