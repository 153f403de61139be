// SPDX-License-Identifier: GPL-3.0-or-later
// The control server and its client over a real local socket, with the Qt event loop of the test
// serving while clients run on other threads.
#include "platform/control_client.h"
#include "platform/control_endpoint.h"
#include "platform/control_server.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

namespace fs = std::filesystem;
using TKind = TControlRequest::TKind;
using Lines = std::vector<std::string>;

// Generous: only a broken test waits this long.
constexpr int AnswerWaitMs = 60000;

// Blocking socket calls for the test's clients.
int ConnectBlocking(const std::string& path) {
    int fd = -1;
    // A non-blocking connect to a local socket fails with EAGAIN while the listener's backlog is
    // full, so the client tries again until the server has accepted some. Other errors end the
    // loop and leave fd negative.
    while ((fd = ConnectLocalSocket(path)) < 0 && errno == EAGAIN)
        std::this_thread::yield();
    // Clears O_NONBLOCK, so that later sends and receives wait instead of failing with EAGAIN.
    if (fd >= 0)
        fcntl(fd, F_SETFL, 0);
    return fd;
}

// One send may take only part of the bytes, so the rest is sent again until none is left.
// MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would end the whole test program.
void SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return; // the server stopped reading; its answer is still there
        bytes.remove_prefix(std::size_t(sent));
    }
}

// Everything the server sends until it closes.
std::string ReadToEnd(int fd) {
    std::string all;
    char chunk[4096];
    ssize_t got;
    // Zero means the server has closed and a negative value is an error; both end the loop, and
    // what arrived before is still returned.
    while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0)
        all.append(chunk, std::size_t(got));
    return all;
}

// Fixture in which the test's own thread runs the event loop, and with it the server and the macro
// handler, while clients block on other threads. A test that waited for a client without turning
// the loop would hang, so the waiting goes through RunUntil.
class ControlServerTest : public ::testing::Test {
protected:
    // QCoreApplication keeps references to argc and argv, so both are static like the application
    // itself. The timer and the server need it to exist before any test starts.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "control_server_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    void SetUp() override {
        // mkdtemp writes the unique name over the X characters in place, hence the writable
        // string, and creates the folder with mode 0700.
        std::string pattern = (fs::temp_directory_path() / "chronella_run.XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        runtime_ = pattern;
        folder_ = (runtime_ / "chronella").string();
        socket_ = folder_ + "/control";
        // The timer also wakes RunUntil, whose passes sleep until an event comes; without it a
        // condition met on another thread could go unnoticed.
        beat_.start(1);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            ++beats_;
            if (server_)
                maxConnections_ = std::max(maxConnections_, server_->ConnectionCount());
        });
    }

    void TearDown() override {
        // The server ends first, because it removes its socket and lock file from the folder that
        // is deleted next.
        server_.reset();
        fs::remove_all(runtime_);
    }

    // Starts a server on the fixture's current paths and leaves the reason for a failure in
    // error_. The callback looks up handler_ at each macro, so a test can replace it while the
    // server runs.
    std::unique_ptr<ControlServer> Listen(TControlLimits limits = {}) {
        std::string error;
        auto server = ControlServer::Listen(
            folder_, socket_,
            [this](const Lines& lines) {
                // Recorded before the handler runs, so a macro whose handler refuses or throws is
                // still counted.
                macros_.push_back(lines);
                return handler_(lines);
            },
            error, limits);
        error_ = error;
        return server;
    }

    // Turns the loop until `done`; counts its passes.
    void RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ++passes_;
        }
    }

    // Runs a blocking client on its own thread and serves it from this one until its result is
    // ready. Called directly, the client would wait for an answer that only this thread's loop can
    // send. An exception in the client comes out of get().
    template <typename T> T RunAlongside(std::function<T()> client) {
        std::future<T> result = std::async(std::launch::async, std::move(client));
        RunUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return result.get();
    }

    std::optional<TControlAnswer> Call(TControlRequest request) {
        return RunAlongside<std::optional<TControlAnswer>>(
            [&] { return ControlCall(socket_, request, AnswerWaitMs); });
    }

    // Writes `bytes` as one client, ends its writing when asked, and returns all it is sent.
    std::string Exchange(const std::string& bytes, bool shutWrite = false) {
        return RunAlongside<std::string>([&] {
            const int fd = ConnectBlocking(socket_);
            SendAll(fd, bytes);
            // Ends only the writing direction: the server sees the end of input, and its answer
            // can still be read.
            if (shutWrite)
                shutdown(fd, SHUT_WR);
            std::string answer = ReadToEnd(fd);
            close(fd);
            return answer;
        });
    }

    // The client thread waits for the loop to turn `count` more times.
    void WaitForBeats(int count) {
        // Counts timer firings instead of time, so the wait ends only if the loop really kept
        // turning.
        const int until = beats_ + count;
        while (beats_ < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    fs::path runtime_;
    std::string folder_;
    std::string socket_;
    std::string error_;
    std::unique_ptr<ControlServer> server_;
    // No value means success and is answered "ok processed"; a string becomes the text of an error
    // answer.
    std::function<std::optional<std::string>(const Lines&)> handler_ = [](const Lines&) {
        return std::nullopt;
    };
    std::vector<Lines> macros_;
    QTimer beat_;
    // Atomic because client threads read it in WaitForBeats while the loop's thread counts it up.
    std::atomic<int> beats_ = 0;
    long passes_ = 0;
    int maxConnections_ = 0;
};

TEST_F(ControlServerTest, ExecutesMacrosAndAnswersTheItem) {
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;

    std::optional<TControlAnswer> answer =
        Call({TKind::Execute, "mmd /music/a b.mp3\r\nm3u x\ry\nz\r\n"});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Ok);
    EXPECT_EQ(answer->Text, "processed");
    // The whole macro reaches the handler in one call, already split into its lines, with the lone
    // CR after x counted as a break.
    ASSERT_EQ(macros_.size(), 1u);
    EXPECT_EQ(macros_[0], (Lines{"mmd /music/a b.mp3", "m3u x", "y", "z"}));

    answer = Call({TKind::Execute, ""});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Ok);
    EXPECT_EQ(macros_.back(), Lines{});
    EXPECT_EQ(Exchange("execute mmd /x\r\n"), "ok processed\n") << "a line ending in CR LF";

    handler_ = [](const Lines&) { return std::optional<std::string>("File not found\nat 2"); };
    answer = Call({TKind::Execute, "m3u /nowhere.m3u"});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Ok);
    EXPECT_EQ(answer->Text, "File not found\nat 2");

    // An exception from the handler must not escape into the event loop; its message becomes the
    // error text, just like a returned string.
    handler_ = [](const Lines&) -> std::optional<std::string> {
        throw std::runtime_error("Cannot open file");
    };
    answer = Call({TKind::Execute, "m3u /unreadable.m3u"});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Ok);
    EXPECT_EQ(answer->Text, "Cannot open file");

    // Requests are answered without the macro handler, so this count must be the same after a
    // known and an unknown one.
    const std::size_t handled = macros_.size();
    answer = Call({TKind::Request, "dde"});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Ok);
    EXPECT_EQ(answer->Text, "");
    answer = Call({TKind::Request, "other"});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Ok);
    EXPECT_EQ(macros_.size(), handled);
}

TEST_F(ControlServerTest, SendOptionExitStatus) {
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    // SendMacroCommand is given no path and finds the socket through the runtime folder and the
    // program's own name, so the server has to listen at that same place.
    folder_ = (runtime_ / ThisProgramServiceName()).string();
    socket_ = folder_ + "/control";
    auto send = [this](const std::string& macro) {
        testing::internal::CaptureStderr();
        const int status = RunAlongside<int>([&] { return SendMacroCommand(macro); });
        return std::make_pair(status, testing::internal::GetCapturedStderr());
    };

    // Exit status 2 means nobody listens, 0 that the macro was processed with nothing printed, and
    // 1 that it was refused, with the reason on stderr.
    EXPECT_EQ(send("mmd /x.mp3"), std::make_pair(2, std::string("no Chronella is running\n")));

    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    EXPECT_EQ(send("mmd /x.mp3"), std::make_pair(0, std::string()));
    EXPECT_EQ(macros_.back(), Lines{"mmd /x.mp3"});
    handler_ = [](const Lines&) { return std::optional<std::string>("not available yet"); };
    EXPECT_EQ(send("cda /Track03.cda"), std::make_pair(1, std::string("not available yet\n")));
    // A macro that takes its time, as a first play does while the media framework loads.
    handler_ = [](const Lines&) -> std::optional<std::string> {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return std::nullopt;
    };
    // The handler sleeps on the loop's thread, so no answer can leave for 2.5 seconds; the sender
    // must outwait that and still report success.
    EXPECT_EQ(send("mmd /slow.wav"), std::make_pair(0, std::string()));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(ControlServerTest, ShowBringsTheWindowUpWhereTheClockHasOne) {
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    folder_ = (runtime_ / ThisProgramServiceName()).string();
    socket_ = folder_ + "/control";
    const auto show = [this] { return RunAlongside<bool>([] { return ShowRunningClock(); }); };

    EXPECT_FALSE(show()) << "no clock runs";
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    EXPECT_FALSE(show()) << "a server without a window refuses";
    int shown = 0;
    server_->SetShowHandler([&shown] { ++shown; });
    EXPECT_TRUE(show());
    EXPECT_EQ(shown, 1);
    // Showing the window has a handler of its own and must not arrive as a macro.
    EXPECT_TRUE(macros_.empty());
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(ControlServerTest, ClientGivesUpOnAServerThatNeverAnswers) {
    // No ControlServer runs here to create the folder, and bind fails if it is missing.
    ASSERT_EQ(CheckPrivateFolder(folder_, true), "");
    const int mute = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_.c_str());
    ASSERT_EQ(bind(mute, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(mute, 4), 0);
    // The kernel completes the connection from the backlog although nobody accepts it, so the
    // client is connected and gives up only when its 50 ms for an answer are over.
    EXPECT_FALSE(ControlCall(socket_, {TKind::Execute, "mmd /x"}, 50));
    close(mute);
    // Closing the listener leaves the socket file behind. Connecting to it is refused at once, so
    // the long wait is not used up.
    EXPECT_FALSE(ControlCall(socket_, {TKind::Execute, "mmd /x"}, AnswerWaitMs)) << "stale";
    EXPECT_FALSE(ControlCall(socket_ + "_none", {TKind::Execute, "mmd /x"}, AnswerWaitMs));
}

TEST_F(ControlServerTest, RefusedRequestsNeverReachTheHandler) {
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    const std::string huge(10 * 1024 * 1024, 'x');
    struct Case {
        const char* Name;
        std::string Bytes;
        bool ShutWrite;
        std::string Answer;
    };
    // The length 17 counts the NUL and the "y\n" behind it. The binary case contains no newline,
    // so it can only be refused for its length, without waiting for a line to end.
    const Case cases[] = {
        {"garbage", "\x01\x02garbage\xff\n", false, "error bad request\n"},
        {"command in capitals", "EXECUTE mmd /x\n", false, "error bad request\n"},
        {"NUL byte", std::string("execute mmd /x\0y\n", 17), false, "error bad request\n"},
        {"unknown escape", "execute mmd \\x\n", false, "error bad request\n"},
        {"10 MB line", "execute mmd /" + huge + "\n", false, "error request too long\n"},
        {"10 MB of binary", std::string(huge.size(), '\0'), false, "error request too long\n"},
        {"half a line, then end", "execute mmd /x", true, "error incomplete request\n"},
        {"nothing, then end", "", true, "error incomplete request\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exchange(c.Bytes, c.ShutWrite), c.Answer) << c.Name;
    EXPECT_EQ(macros_.size(), 0u);

    // A client gone before its answer.
    RunAlongside<int>([&] {
        // Sends half a line and closes without reading, so the server is left with an unfinished
        // request and nobody to answer.
        const int fd = ConnectBlocking(socket_);
        SendAll(fd, "execute mmd /x");
        return close(fd);
    });
    // Only the complete request reaches the handler.
    EXPECT_EQ(Exchange("execute mmd /after\n"), "ok processed\n");
    // The exact list also shows that the half line of the vanished client was not joined to the
    // next client's request.
    EXPECT_EQ(macros_, std::vector<Lines>{{"mmd /after"}});
}

// Silent, half-written and half-closed clients while the loop keeps turning at the pace of its
// timer: no read waits for them and no notifier spins on them.
TEST_F(ControlServerTest, StalledClientsNeitherBlockNorSpinTheLoop) {
    TControlLimits limits;
    limits.DeadlineMs = 200;
    server_ = Listen(limits);
    ASSERT_TRUE(server_) << error_;
    // True only while all 30 clients are connected and idle, which marks the stretch in which
    // passes and beats are compared.
    std::atomic<bool> holding = false;

    auto stalled = std::async(std::launch::async, [&] {
        std::vector<int> fds;
        // Silent, half a line, half a line and its end.
        for (int i = 0; i < 30; ++i) {
            fds.push_back(ConnectBlocking(socket_));
            // The remainder picks the kind: 0 stays silent, 1 sends half a line, 2 sends half a
            // line and ends its writing. The order of fds is kept, so the answers can be checked
            // by the same remainder.
            if (i % 3)
                SendAll(fds.back(), "execute mmd /half");
            if (i % 3 == 2)
                shutdown(fds.back(), SHUT_WR);
        }
        holding = true;
        // The answers are read only after these beats, so the clients do nothing at all while the
        // loop is measured.
        WaitForBeats(100);
        holding = false;
        std::vector<std::string> answers;
        for (int fd : fds) {
            answers.push_back(ReadToEnd(fd));
            close(fd);
        }
        return answers;
    });
    RunUntil([&] { return holding.load(); });
    const long passesBefore = passes_;
    const int beatsBefore = beats_;
    RunUntil([&] { return !holding; });
    const long passesHeld = passes_ - passesBefore;
    const int beatsHeld = beats_ - beatsBefore;
    RunUntil(
        [&] { return stalled.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });

    EXPECT_GE(beatsHeld, 100);
    // With 100 beats the bound is 450 passes. A half-closed socket stays readable, so a notifier
    // left on it would wake the loop on every pass and go far beyond that.
    EXPECT_LE(passesHeld, 4 * beatsHeld + 50) << "passes of the loop per timer firing";
    const std::vector<std::string> answers = stalled.get();
    // Clients that ended their writing are told that the request is incomplete; the other two
    // kinds run into the 200 ms deadline.
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i],
                  i % 3 == 2 ? "error incomplete request\n" : "error request timed out\n")
            << i;
    EXPECT_EQ(macros_.size(), 0u);
    EXPECT_EQ(server_->ConnectionCount(), 0);
}

TEST_F(ControlServerTest, AThousandConnectionsAtOnce) {
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    constexpr int Clients = 1000;
    const int beatsBefore = beats_;

    auto answers = std::async(std::launch::async, [&] {
        std::vector<int> fds;
        // All clients connect and send before the first answer is read, so none of them closes its
        // end early and the server meets the full crowd.
        for (int i = 0; i < Clients; ++i) {
            fds.push_back(ConnectBlocking(socket_));
            SendAll(fds.back(), "request dde\n");
        }
        std::map<std::string, int> counts;
        for (int fd : fds) {
            ++counts[ReadToEnd(fd)];
            close(fd);
        }
        return counts;
    });
    RunUntil(
        [&] { return answers.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });

    const std::map<std::string, int> counts = answers.get();
    // Being turned away as busy is allowed, being dropped without an answer is not: both counts
    // must add up to 1000. at() throws if no client at all was served.
    EXPECT_EQ(counts.at("ok\n") + (counts.contains("error busy\n") ? counts.at("error busy\n") : 0),
              Clients);
    EXPECT_GT(beats_, beatsBefore);
    EXPECT_LE(maxConnections_, TControlLimits{}.MaxConnections);
    // After the crowd has gone the server must take new requests again.
    EXPECT_EQ(Exchange("execute mmd /x\n"), "ok processed\n");
}

// A macro's handler may turn the loop itself (a message box does); a second macro that arrives
// meanwhile waits for the first to end.
TEST_F(ControlServerTest, MacrosNeverOverlap) {
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    bool running = false;
    int overlaps = 0;
    std::atomic<bool> secondSent = false;
    // Declared outside the handler because the destructor of a future from std::async waits for
    // its thread. That thread waits for an answer that cannot come before the handler returns, so
    // a local future would hang.
    std::future<std::string> second;
    handler_ = [&](const Lines& lines) -> std::optional<std::string> {
        // Adds one if the handler is entered while an earlier call has not finished. Plain
        // variables are enough, as the handler runs only on the loop's thread.
        overlaps += running;
        running = true;
        if (lines[0] == "first") {
            second = std::async(std::launch::async, [&] {
                const int fd = ConnectBlocking(socket_);
                SendAll(fd, "execute second\n");
                secondSent = true;
                std::string answer = ReadToEnd(fd);
                close(fd);
                return answer;
            });
            RunUntil([&] { return secondSent.load(); });
            // After the second request is sent the loop turns for 50 more beats, which gives the
            // server time to read it and, if it did not hold it back, to run it inside the first.
            const int until = beats_ + 50;
            RunUntil([&] { return beats_ >= until; });
        }
        running = false;
        return std::nullopt;
    };

    EXPECT_EQ(Exchange("execute first\n"), "ok processed\n");
    // The second macro can run only after the first handler has returned, so the loop must go on
    // turning before the answer is fetched.
    RunUntil([&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_EQ(second.get(), "ok processed\n");
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(macros_, (std::vector<Lines>{{"first"}, {"second"}}));
}

// The folder and socket are opened to everyone here, so only the peer check stands between
// another user and the clock.
TEST_F(ControlServerTest, AnotherUsersConnectionIsClosedUnanswered) {
    if (geteuid() != 0)
        GTEST_SKIP() << "switching users needs root";
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    // mkdtemp made the runtime folder private as well, so all three levels must be opened before
    // another user can reach the socket.
    chmod(runtime_.c_str(), 0755);
    chmod(folder_.c_str(), 0755);
    chmod(socket_.c_str(), 0777);

    // The child uses plain socket calls and leaves through _exit, so it does not run the cleanup
    // of the test program it was copied from.
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because after giving up root the process may no longer
        // change it.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(10);
        const int fd = ConnectBlocking(socket_);
        if (fd < 0)
            _exit(11);
        SendAll(fd, "execute mmd /x\n");
        _exit(ReadToEnd(fd).empty() ? 0 : 12);
    }
    int status = 0;
    // WNOHANG lets the loop keep serving between checks. A blocking wait would hang, since the
    // child reads until the server closes its connection.
    RunUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no switch, 11 no connection, 12 answered";
    EXPECT_EQ(macros_.size(), 0u);
}

TEST_F(ControlServerTest, StaleSocketIsReplacedLiveOneKept) {
    ASSERT_EQ(CheckPrivateFolder(folder_, true), "");
    {
        // What a killed clock leaves: a socket nobody listens on, and its lock file.
        const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(dead);
        close(open((socket_ + ".lock").c_str(), O_CREAT | O_WRONLY, 0600));
    }
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    ASSERT_TRUE(Call({TKind::Request, "dde"}));

    // The first server is still alive on the same paths, so this attempt must fail and must leave
    // the first one's socket in place.
    std::unique_ptr<ControlServer> second = Listen();
    EXPECT_FALSE(second);
    EXPECT_NE(error_.find("already listening"), std::string::npos) << error_;
    std::optional<TControlAnswer> answer = Call({TKind::Execute, "mmd /x"});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Ok) << "the first server still answers";

    server_.reset();
    EXPECT_FALSE(fs::exists(socket_)) << "removed by the server that ends";
    EXPECT_FALSE(fs::exists(socket_ + ".lock")) << "removed by the server that ends";

    // A listener of another kind, without the lock, is not taken over either.
    const int other = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_.c_str());
    ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(other, 4), 0);
    // No lock file exists now, so only the live listener itself can show that the path is taken.
    EXPECT_FALSE(Listen());
    EXPECT_TRUE(fs::exists(socket_));
    close(other);
}

TEST_F(ControlServerTest, FolderOnlyTheUserCanOpen) {
    server_ = Listen();
    ASSERT_TRUE(server_) << error_;
    struct stat info;
    ASSERT_EQ(lstat(folder_.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits along with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(lstat(socket_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    server_.reset();

    // Each mode gives the group or others at least one permission; 0701 only lets others pass
    // through the folder, and that is already refused.
    for (mode_t mode : {0750, 0705, 0701, 0770, 0777}) {
        chmod(folder_.c_str(), mode);
        EXPECT_FALSE(Listen()) << std::oct << mode;
        EXPECT_NE(error_.find("open to other users"), std::string::npos) << error_;
    }
    chmod(folder_.c_str(), 0700);
    // The server returned here is destroyed at the end of the statement, so its socket is gone
    // before the next checks use the path.
    EXPECT_TRUE(Listen());

    // Only root may give a folder away, so this part is skipped for other users; ownership is
    // restored for the checks below.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder_.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(Listen());
        EXPECT_NE(error_.find("another user"), std::string::npos) << error_;
        ASSERT_EQ(chown(folder_.c_str(), 0, 0), 0);
    }

    // A link to a private folder is refused: the link itself may be anyone's.
    const std::string real = folder_;
    folder_ = (runtime_ / "link").string();
    fs::create_directory_symlink(real, folder_);
    socket_ = folder_ + "/control";
    EXPECT_FALSE(Listen());
    EXPECT_NE(error_.find("not a folder"), std::string::npos) << error_;

    // The socket's own path: a link or a file there is left alone.
    folder_ = real;
    socket_ = folder_ + "/control";
    // The link points to nothing, so a check that followed it would find the path free. The link
    // itself must be noticed and left in place.
    fs::create_symlink(runtime_ / "elsewhere", socket_);
    EXPECT_FALSE(Listen());
    EXPECT_NE(error_.find("symbolic link"), std::string::npos) << error_;
    EXPECT_TRUE(fs::is_symlink(socket_));
    fs::remove(socket_);
    std::ofstream(socket_) << "keep";
    EXPECT_FALSE(Listen());
    EXPECT_TRUE(fs::is_regular_file(socket_));

    // 200 letters exceed the 108 bytes of a local socket address on Linux, so the path must be
    // refused rather than cut short.
    socket_ = folder_ + "/" + std::string(200, 'c');
    EXPECT_FALSE(Listen());
    EXPECT_NE(error_.find("too long"), std::string::npos) << error_;
}

} // namespace
