// SPDX-License-Identifier: GPL-3.0-or-later
// Every test process linked with this file has an X server of its own: Xvfb on a display number
// it picks itself (-displayfd), started before the first test and named in DISPLAY. The
// whole-program tests therefore run side by side, each with its own screen, pointer and
// windows. The server ends with the process, after the toolkit's static application has let go
// of its connection (it is told to when its parent dies). Where Xvfb is not installed, DISPLAY
// stays as it was.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class PrivateXServer final : public ::testing::Environment {
public:
    void SetUp() override {
        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0)
            return;
        // Everything the child needs is prepared here: after fork it only makes system calls.
        const std::string fd = std::to_string(pipe[1]);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            fcntl(pipe[1], F_SETFD, 0); // the server writes its display number here
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(pipe[1]);
        const std::string display = ReadDisplay(pipe[0]);
        close(pipe[0]);
        if (display.empty()) {
            Stop(); // no Xvfb: the display of the environment, if any, serves
            return;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
    }

private:
    // The number the server writes once it accepts clients; empty when it does not start
    // within 20 seconds.
    static std::string ReadDisplay(int fd) {
        std::string number;
        pollfd wait{fd, POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 20000) == 1 && read(fd, &c, 1) == 1 && c != '\n')
            number += c;
        return c == '\n' ? number : "";
    }
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrivateXServer);

} // namespace
