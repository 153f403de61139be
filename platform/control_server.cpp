// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_server.h"

#include "platform/control_endpoint.h"
#include "platform/control_protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// A flood of connections is taken in portions, so the loop turns between them.
constexpr int AcceptsPerWakeUp = 64;

class Connection final : public QObject {
public:
    Connection(int fd, QObject* owner)
        : QObject(owner), Fd(fd), Reader(fd, QSocketNotifier::Read),
          Writer(fd, QSocketNotifier::Write) {
        Writer.setEnabled(false);
        Deadline.setSingleShot(true);
    }

    int Fd;
    QSocketNotifier Reader;
    QSocketNotifier Writer;
    QTimer Deadline;
    std::string In;      // the request line as far as it came, at most MaxRequestBytes
    std::string Out;     // what is left of the answer
    bool Reading = true; // until the request line is complete
};

bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

std::string Failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Removes a socket that no process listens on any more. Anything else at the path is left
// alone, and so is a socket whose listener cannot be ruled out.
std::string RemoveStaleSocket(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : Failure(path);
    if (S_ISLNK(info.st_mode))
        return path + ": a symbolic link";
    if (!S_ISSOCK(info.st_mode))
        return path + ": not a socket";
    const int probe = ConnectLocalSocket(path);
    if (probe >= 0)
        close(probe);
    if (probe >= 0 || errno == EAGAIN) // EAGAIN: its queue of connections is full
        return "a server is already listening at " + path;
    if (errno != ECONNREFUSED)
        return Failure(path);
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return Failure(path);
    return {};
}

} // namespace

struct ControlServer::State {
    MacroHandler Handler;
    std::function<void()> ShowHandler;
    TControlLimits Limits;
    std::string Socket; // set once this server is bound to it
    std::string Lock;   // set once this server holds it
    int LockFd = -1;
    int ListenFd = -1;
    std::unique_ptr<QSocketNotifier> Acceptor;
    QObject Connections; // owns every Connection, also those closed and waiting for deletion
    std::vector<Connection*> Live;

    ~State() {
        Acceptor.reset();
        for (Connection* connection : Live) {
            connection->Reader.setEnabled(false);
            connection->Writer.setEnabled(false);
            close(connection->Fd);
        }
        if (!Socket.empty())
            unlink(Socket.c_str());
        if (ListenFd >= 0)
            close(ListenFd);
        // Removed while still held: a server starting now either has it already open, and
        // finds it gone once it holds it, or makes a new one.
        if (!Lock.empty())
            unlink(Lock.c_str());
        if (LockFd >= 0)
            close(LockFd);
    }

    std::string Bind(const std::string& socket) {
        if (std::string error = TakeLock(socket); !error.empty())
            return error;
        if (std::string error = RemoveStaleSocket(socket); !error.empty())
            return error;
        ListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (ListenFd < 0)
            return Failure("socket");
        sockaddr_un address{};
        if (socket.size() >= sizeof address.sun_path)
            return socket + ": path too long";
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
        if (bind(ListenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return Failure(socket);
        Socket = socket;
        if (chmod(socket.c_str(), 0600) != 0 || listen(ListenFd, SOMAXCONN) != 0)
            return Failure(socket);
        Acceptor = std::make_unique<QSocketNotifier>(ListenFd, QSocketNotifier::Read);
        QObject::connect(Acceptor.get(), &QSocketNotifier::activated, &Connections,
                         [this] { Accept(); });
        return {};
    }

    // The lock beside the socket, held as long as the server lives: of two servers starting at
    // once, one gets it. The server that ends removes it; a lock taken on a file removed
    // meanwhile is taken again on the file now at the path.
    std::string TakeLock(const std::string& socket) {
        const std::string lock = socket + ".lock";
        for (;;) {
            LockFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (LockFd < 0)
                return Failure(lock);
            if (flock(LockFd, LOCK_EX | LOCK_NB) != 0)
                return errno == EWOULDBLOCK ? "a server is already listening at " + socket
                                            : Failure(lock);
            struct stat held, named;
            if (fstat(LockFd, &held) != 0)
                return Failure(lock);
            if (stat(lock.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino) {
                Lock = lock;
                return {};
            }
            close(LockFd);
        }
    }

    void Accept() {
        for (int i = 0; i < AcceptsPerWakeUp; ++i) {
            const int fd = accept4(ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            if (!SameUser(fd)) {
                close(fd);
                continue;
            }
            if (Live.size() >= std::size_t(Limits.MaxConnections)) {
                const std::string busy = FormatControlAnswer({false, "busy"});
                [[maybe_unused]] ssize_t sent =
                    send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                close(fd);
                continue;
            }
            Open(fd);
        }
    }

    void Open(int fd) {
        auto* connection = new Connection(fd, &Connections);
        Live.push_back(connection);
        QObject::connect(&connection->Reader, &QSocketNotifier::activated, connection,
                         [this, connection] { Read(*connection); });
        QObject::connect(&connection->Writer, &QSocketNotifier::activated, connection,
                         [this, connection] { Flush(*connection); });
        QObject::connect(&connection->Deadline, &QTimer::timeout, connection,
                         [this, connection] { Expire(*connection); });
        connection->Deadline.start(Limits.DeadlineMs);
    }

    // Takes what has arrived; a connection never holds more than one request line.
    void Read(Connection& connection) {
        char chunk[4096];
        for (;;) {
            const std::size_t room = Limits.MaxRequestBytes - connection.In.size();
            if (room == 0)
                return Answer(connection, {false, "request too long"});
            const ssize_t got = recv(connection.Fd, chunk, std::min(room, sizeof chunk), 0);
            if (got > 0) {
                const std::size_t from = connection.In.size();
                connection.In.append(chunk, std::size_t(got));
                const std::size_t end = connection.In.find('\n', from);
                if (end != std::string::npos) {
                    connection.In.resize(end);
                    return Serve(connection);
                }
            } else if (got == 0) {
                return Answer(connection, {false, "incomplete request"});
            } else if (errno != EINTR) {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    Close(connection);
                return;
            }
        }
    }

    void Serve(Connection& connection) {
        connection.Reading = false;
        connection.Reader.setEnabled(false);
        connection.Deadline.stop();
        std::optional<TControlRequest> request = ParseControlRequest(connection.In);
        connection.In = {};
        if (!request)
            return Answer(connection, {false, "bad request"});
        if (request->Kind == TControlRequest::TKind::Show) {
            if (!ShowHandler)
                return Answer(connection, {false, "bad request"});
            ShowHandler();
            return Answer(connection, {true, {}});
        }
        if (request->Kind == TControlRequest::TKind::Request)
            return Answer(connection, request->Text == ControlItem
                                          ? TControlAnswer{true, {}}
                                          : TControlAnswer{false, "no such item"});
        Answer(connection, Execute(request->Text));
    }

    TControlAnswer Execute(const std::string& macro) {
        Pause(true);
        std::optional<std::string> error;
        try {
            error = Handler(SplitMacroLines(macro));
        } catch (const std::exception& raised) {
            error = raised.what();
        }
        Pause(false);
        if (error)
            return {false, std::move(*error)};
        return {true, std::string(MacroProcessed)};
    }

    // While a macro runs no request is read and no connection taken, so macros never overlap;
    // deadlines still close connections that wait.
    void Pause(bool paused) {
        Acceptor->setEnabled(!paused);
        for (Connection* connection : Live)
            connection->Reader.setEnabled(connection->Reading && !paused);
    }

    void Answer(Connection& connection, const TControlAnswer& answer) {
        connection.Reading = false;
        connection.Reader.setEnabled(false);
        connection.Out = FormatControlAnswer(answer);
        connection.Deadline.start(Limits.DeadlineMs);
        Flush(connection);
    }

    void Flush(Connection& connection) {
        while (!connection.Out.empty()) {
            const ssize_t sent =
                send(connection.Fd, connection.Out.data(), connection.Out.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                connection.Out.erase(0, std::size_t(sent));
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                connection.Writer.setEnabled(true);
                return;
            } else if (errno != EINTR) {
                break;
            }
        }
        Close(connection);
    }

    void Expire(Connection& connection) {
        if (connection.Reading)
            Answer(connection, {false, "request timed out"});
        else
            Close(connection);
    }

    void Close(Connection& connection) {
        connection.Reader.setEnabled(false);
        connection.Writer.setEnabled(false);
        connection.Deadline.stop();
        close(connection.Fd);
        Live.erase(std::find(Live.begin(), Live.end(), &connection));
        // It may be inside one of its own notifiers' signals.
        connection.deleteLater();
    }
};

std::unique_ptr<ControlServer> ControlServer::Listen(const std::string& folder,
                                                     const std::string& socket,
                                                     MacroHandler handler, std::string& error,
                                                     TControlLimits limits) {
    error = CheckPrivateFolder(folder, true);
    if (!error.empty())
        return nullptr;
    auto state = std::make_unique<State>();
    state->Handler = std::move(handler);
    state->Limits = limits;
    error = state->Bind(socket);
    if (!error.empty())
        return nullptr;
    return std::unique_ptr<ControlServer>(new ControlServer(std::move(state)));
}

std::unique_ptr<ControlServer> ControlServer::ListenForThisProgram(MacroHandler handler,
                                                                   std::string& error) {
    const TControlEndpoint endpoint = ControlEndpoint(ThisProgramServiceName());
    error = endpoint.Error;
    if (!error.empty())
        return nullptr;
    return Listen(endpoint.Folder, endpoint.Socket, std::move(handler), error);
}

ControlServer::ControlServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

ControlServer::~ControlServer() = default;

void ControlServer::SetShowHandler(std::function<void()> handler) {
    state_->ShowHandler = std::move(handler);
}

int ControlServer::ConnectionCount() const {
    return int(state_->Live.size());
}
