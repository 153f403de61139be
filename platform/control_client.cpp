// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_client.h"

#include "platform/control_endpoint.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// An answer longer than this is not one of ours.
constexpr std::size_t MaxAnswerBytes = 1 << 20;

// Where no clock runs, connecting fails at once. A clock that runs answers when its macro has
// run, which takes seconds when the first play loads the media framework on a busy machine.
constexpr int MacroAnswerWaitMs = 30000;

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// The listener's queue may be full for a moment; it is tried again until the deadline.
int Connect(const std::string& socket, Clock::time_point deadline) {
    for (;;) {
        const int fd = ConnectLocalSocket(socket);
        if (fd >= 0 || errno != EAGAIN || MillisecondsUntil(deadline) == 0)
            return fd;
        poll(nullptr, 0, 10);
    }
}

std::optional<TControlAnswer> Exchange(int fd, const std::string& request,
                                       Clock::time_point deadline) {
    std::size_t sent = 0;
    std::string answer;
    for (;;) {
        pollfd ready{fd, short(sent < request.size() ? POLLIN | POLLOUT : POLLIN), 0};
        const int polled = poll(&ready, 1, MillisecondsUntil(deadline));
        if (polled == 0)
            return std::nullopt;
        if (polled < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if ((ready.revents & POLLOUT) && sent < request.size()) {
            const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += std::size_t(n);
            else if (errno != EAGAIN && errno != EINTR)
                sent = request.size(); // the server stopped reading; its answer may still come
        }
        if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[4096];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                answer.append(chunk, std::size_t(n));
                const std::size_t end = answer.find('\n');
                if (end != std::string::npos)
                    return ParseControlAnswer(std::string_view(answer).substr(0, end));
                if (answer.size() > MaxAnswerBytes)
                    return std::nullopt;
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                return std::nullopt;
            }
        }
    }
}

} // namespace

std::optional<TControlAnswer> ControlCall(const std::string& socket, const TControlRequest& request,
                                          int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = Connect(socket, deadline);
    if (fd < 0)
        return std::nullopt;
    std::optional<TControlAnswer> answer = Exchange(fd, FormatControlRequest(request), deadline);
    close(fd);
    return answer;
}

namespace {

std::optional<TControlAnswer> CallRunningClock(const TControlRequest& request) {
    const TControlEndpoint endpoint = ControlEndpoint(ThisProgramServiceName());
    // A folder that is not the user's own holds no clock of the user's.
    if (!endpoint.Error.empty() || !CheckPrivateFolder(endpoint.Folder, false).empty())
        return std::nullopt;
    return ControlCall(endpoint.Socket, request, MacroAnswerWaitMs);
}

} // namespace

std::optional<TControlAnswer> ExecuteInRunningClock(const std::string& macro) {
    return CallRunningClock({TControlRequest::TKind::Execute, macro});
}

bool ShowRunningClock() {
    const std::optional<TControlAnswer> answer =
        CallRunningClock({TControlRequest::TKind::Show, {}});
    return answer && answer->Ok;
}

std::optional<int> RunMacroInRunningClock(const std::string& macro) {
    const std::optional<TControlAnswer> answer = ExecuteInRunningClock(macro);
    if (!answer)
        return std::nullopt;
    if (!answer->Ok) {
        std::fprintf(stderr, "%s\n", answer->Text.c_str());
        return 1;
    }
    return 0;
}

int SendMacroCommand(const std::string& macro) {
    const std::optional<int> status = RunMacroInRunningClock(macro);
    if (!status)
        std::fputs("no Chronella is running\n", stderr);
    return status.value_or(2);
}
