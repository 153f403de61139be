// SPDX-License-Identifier: GPL-3.0-or-later
// The remote-control server: listens on the control socket and answers one request per
// connection on the Qt event loop of the thread that creates it, which must have one. It never
// blocks that loop: every socket is non-blocking, a request is read as it trickles in, and each
// connection has a bounded buffer and a deadline. Peers of another user are closed unanswered.
// Macros are handed to the handler one at a time: while one runs (its handler may run a nested
// event loop, say for a message box) no further request is read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TControlLimits {
    std::size_t MaxRequestBytes = 64 * 1024; // one request line with its LF
    int MaxConnections = 32;                 // connections served at once; more are turned away
    int DeadlineMs = 5000;                   // from connecting until the request line is complete,
                                             // and again for the answer to be taken
};

// Runs a macro given as its lines. Null when its handling completed, otherwise the error text
// it raised. The handler must not destroy the server.
using MacroHandler =
    std::function<std::optional<std::string>(const std::vector<std::string>& lines)>;

class ControlServer {
public:
    // Listens at `socket`, whose folder is created or checked as private first. A stale socket
    // left by a process that ended is replaced; a live one is left alone. Null on failure, with
    // the reason in `error`.
    static std::unique_ptr<ControlServer> Listen(const std::string& folder,
                                                 const std::string& socket, MacroHandler handler,
                                                 std::string& error, TControlLimits limits = {});
    // The same at the endpoint of the running executable's service.
    static std::unique_ptr<ControlServer> ListenForThisProgram(MacroHandler handler,
                                                               std::string& error);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // What a "show" request does: bring the window up. Without it the request is refused.
    void SetShowHandler(std::function<void()> handler);

    // Connections being served now.
    int ConnectionCount() const;

private:
    struct State;
    explicit ControlServer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
