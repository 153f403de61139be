// The real program on the X server, told by remote control what to play. What it plays is
// recorded from a private sound server's null sink; what it shows is read from its window and
// compared with the captions drawn as the program draws them.
#include "display/secondary_display.h"
#include "tests/cd_test_disc.h"
#include "tests/face_reader.h"
#include "tests/pulse_server.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

namespace {

namespace fs = std::filesystem;

constexpr int Rate = 44100;

// A stereo 16-bit WAV file holding a tone, so the recording tells the files apart.
void WriteTone(const fs::path& file, int hertz, double seconds) {
    fs::create_directories(file.parent_path());
    const auto frames = std::uint32_t(seconds * Rate);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample =
            std::int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * hertz * i / Rate)));
        for (int channel = 0; channel < 2; ++channel)
            data.append({char(sample & 0xFF), char(sample >> 8)});
    }
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::ofstream(file, std::ios::binary)
        << "RIFF" << le(36 + std::uint32_t(data.size()), 4) << "WAVEfmt " << le(16, 4) << le(1, 2)
        << le(2, 2) << le(Rate, 4) << le(Rate * 4, 4) << le(4, 2) << le(16, 2) << "data"
        << le(std::uint32_t(data.size()), 4) << data;
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(15000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Waits up to `seconds` for the condition.
bool Eventually(const std::function<bool()>& condition, int seconds = 15) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

// Records the sound server's null sink while it lives.
class Recording {
public:
    explicit Recording(fs::path file) : file_(std::move(file)) {
        const std::string path = file_.string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            execlp("parec", "parec", "--device=chronella.monitor", "--raw", "--format=s16le",
                   "--rate=44100", "--channels=2", "--latency-msec=50", nullptr);
            _exit(127);
        }
    }
    ~Recording() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // The tone of the last 300 ms of the recording, from its left channel's zero crossings; 0
    // for silence.
    int Hertz() const {
        std::ifstream in(file_, std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg() / 4 * 4;
        constexpr std::streamoff Span = Rate * 3 / 10 * 4;
        if (size < Span)
            return 0;
        std::string raw(Span, '\0');
        in.seekg(size - Span);
        in.read(raw.data(), Span);
        int crossings = 0;
        double energy = 0;
        std::int16_t previous = 0;
        for (std::streamoff i = 0; i < Span; i += 4) {
            const auto left = std::int16_t(std::uint8_t(raw[std::size_t(i)]) |
                                           std::uint8_t(raw[std::size_t(i) + 1]) << 8);
            energy += double(left) * left;
            crossings += (previous < 0) != (left < 0);
            previous = left;
        }
        if (std::sqrt(energy / (Span / 4)) < 500)
            return 0;
        return int(std::lround(crossings / 2 / 0.3));
    }
    bool Hears(int hertz) const { return std::abs(Hertz() - hertz) <= hertz / 20; }

private:
    fs::path file_;
    pid_t pid_ = -1;
};

struct TSent {
    int Status;
    std::string Error;
};

// A folder of sound files and lists, a private sound server, and the clock started in the
// folder with a control socket of its own.
class RemotePlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        static int argc = 1;
        static char name[] = "remote_play_e2e_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "xcb"); // the test grabs the real window from the X server
        static QGuiApplication app(argc, argv);
        ASSERT_TRUE(dir_.isValid() && runtime_.isValid());
        sound_ = std::make_unique<PulseServer>();
        ASSERT_TRUE(sound_->Running()) << sound_->Log();
        environment_ = QProcessEnvironment::systemEnvironment(); // with the sound server's
        environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        recording_ = std::make_unique<Recording>(Path("monitor.raw"));
    }
    void TearDown() override {
        clock_.kill();
        clock_.waitForFinished();
        recording_.reset();
        sound_.reset();
    }

    fs::path Path(const std::string& name) const {
        return fs::path(dir_.path().toStdString()) / name;
    }

    // Starts the clock and waits for its window and its control socket.
    void Start(const QStringList& arguments = {}) {
        clock_.setProcessEnvironment(environment_);
        clock_.setWorkingDirectory(dir_.path());
        clock_.start(CHRONELLA_EXE, arguments);
        ASSERT_TRUE(clock_.waitForStarted());
        const QString id =
            RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                QString::number(clock_.processId()), "--name", "^Chronella$"});
        ASSERT_FALSE(id.isEmpty()) << "no window appeared";
        window_ = id.section('\n', 0, 0);
        const fs::path socket = runtime_.filePath("chronella/control").toStdString();
        ASSERT_TRUE(Eventually([&] { return fs::exists(socket); }))
            << clock_.readAllStandardError().toStdString();
    }

    // The program run once more with these arguments, from the test's folder.
    TSent Run(const QStringList& arguments) {
        QProcess run;
        run.setProcessEnvironment(environment_);
        run.setWorkingDirectory(dir_.path());
        run.start(CHRONELLA_EXE, arguments);
        EXPECT_TRUE(run.waitForFinished(60000));
        return {run.exitCode(), run.readAllStandardError().toStdString()};
    }
    TSent Send(const std::string& macro) { return Run({"--send", QString::fromStdString(macro)}); }

    QImage Grab() const {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window_.toULongLong())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Whether the window's mode and track labels show these captions.
    bool Shows(const std::string& mode, const std::string& track) {
        const QImage window = Grab();
        return LabelShows(window, display_.ModeLabel(), QPoint(5, 33), mode) &&
               LabelShows(window, display_.TrackLabel(), QPoint(5, 43), track);
    }
    static bool LabelShows(const QImage& window, TLabel& label, QPoint at,
                           const std::string& caption) {
        label.SetCaption(caption);
        const Canvas& pixels = label.Surface;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x) {
                const TColor c = pixels.Pixels()[std::size_t(y * pixels.Width() + x)];
                if (window.pixel(at + QPoint(x, y)) !=
                    qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)))
                    return false;
            }
        return true;
    }

    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    std::unique_ptr<PulseServer> sound_;
    std::unique_ptr<Recording> recording_;
    QProcess clock_;
    QString window_;
    TColors colors_; // the program's colours without a settings file
    TSecondaryDisplay display_{colors_};
};

// Entries relative to the list's folder, one in a subfolder: the first plays, then the second.
TEST_F(RemotePlay, AListFilePlaysItsEntriesFromItsFolder) {
    WriteTone(Path("lists/a.wav"), 300, 1.0);
    WriteTone(Path("lists/sub/b.wav"), 500, 30);
    WriteText(Path("lists/party.m3u"), "a.wav\nsub/b.wav\n");
    Start();
    EXPECT_EQ(Send("m3u " + Path("lists/party.m3u").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "a"); }));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(300); })) << recording_->Hertz();
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 2 of 2", "b"); }));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(500); })) << recording_->Hertz();
}

// A list as other players write them: a header, comments and absolute paths.
TEST_F(RemotePlay, AListFileWithAHeaderCommentsAndAbsolutePaths) {
    WriteTone(Path("music/c.wav"), 700, 30);
    WriteTone(Path("lists/a.wav"), 300, 30);
    WriteText(Path("lists/mended.m3u"), "#EXTM3U\r\n# saved by another player\r\n" +
                                            Path("music/c.wav").string() +
                                            "\r\n#EXTINF:1,A\r\na.wav\r\n");
    Start();
    EXPECT_EQ(Send("m3u " + Path("lists/mended.m3u").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "c"); }));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(700); })) << recording_->Hertz();
}

// While the third entry plays, a single file handed over takes its place in the list, plays
// alone, and the list does not go on after it.
TEST_F(RemotePlay, ASingleFileIsInsertedAtTheCurrentEntryAndPlaysAlone) {
    WriteTone(Path("a.wav"), 300, 0.5);
    WriteTone(Path("b.wav"), 500, 0.5);
    WriteTone(Path("c.wav"), 700, 60);
    WriteTone(Path("d.wav"), 900, 1.5);
    WriteTone(Path("e.wav"), 1100, 1.5);
    WriteText(Path("three.m3u"), "a.wav\nb.wav\nc.wav\n");
    Start();
    ASSERT_EQ(Send("m3u " + Path("three.m3u").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Shows("MPlayer - 3 of 3", "c"); }, 30));
    ASSERT_TRUE(Eventually([&] { return recording_->Hears(700); })) << recording_->Hertz();

    EXPECT_EQ(Send("MMD " + Path("d.wav").string()).Status, 0) << "processed, and ignored";
    QThread::msleep(500);
    EXPECT_TRUE(Shows("MPlayer - 3 of 3", "c"));
    EXPECT_TRUE(recording_->Hears(700)) << recording_->Hertz();

    // Only the first line counts.
    EXPECT_EQ(Send("mmd " + Path("d.wav").string() + "\nmmd " + Path("e.wav").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 3 of 4", "d"); }));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(900); })) << recording_->Hertz();
    // Past its end and two slow ticks: still the inserted file, and silence.
    QThread::msleep(1500 + 2 * 2700);
    EXPECT_TRUE(Shows("MPlayer - 3 of 4", "d"));
    EXPECT_EQ(recording_->Hertz(), 0);
}

// The disc in shuffled order: the position that holds track 12 becomes the current one.
TEST_F(RemotePlay, ATrackFilePlaysThatTrackOfTheDisc) {
    std::vector<CdTestTrack> tracks;
    for (int t = 1; t <= 14; ++t)
        tracks.push_back({75 * (t == 12 ? 30 : 5), 200 + 60 * t});
    WriteCdImage(Path("disc.cue"), tracks);
    WriteText(Path("clock.ini"), "[CD Player]\r\nShuffel=On\r\n");
    Start({"--cd-image", QString::fromStdString(Path("disc.cue").string())});
    EXPECT_EQ(Send("cda /media/cdrom/Track12.cda").Status, 0);
    // Shown before the answer, long before any other track could end and advance the order.
    EXPECT_TRUE(Eventually(
        [&] {
            for (int position = 1; position <= 14; ++position)
                if (Shows("CD - " + std::to_string(position) + " of 14", "TRACK 12"))
                    return true;
            return false;
        },
        2));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(200 + 60 * 12); }))
        << recording_->Hertz();
}

// The answer carries the error at once; the message box comes after it.
TEST_F(RemotePlay, AnErrorIsAnsweredThenShown) {
    Start();
    const auto windows = [&] {
        return RunTool("xdotool",
                       {"search", "--onlyvisible", "--pid", QString::number(clock_.processId())})
            .split('\n')
            .size();
    };
    const qsizetype before = windows();
    const TSent sent = Send("m3u " + Path("missing.m3u").string());
    EXPECT_EQ(sent.Status, 1);
    EXPECT_NE(sent.Error, "");
    EXPECT_EQ(sent.Error.back(), '\n');
    EXPECT_TRUE(Eventually([&] { return windows() > before; })) << "no message box";
}

// Requests that are refused, and clients that never finish one, while a track plays: the face
// goes on showing the time and the track plays on.
TEST_F(RemotePlay, RefusedRequestsChangeNothingThatPlays) {
    WriteCdImage(Path("disc.cue"), {{75 * 5, 300}, {75 * 60, 500}});
    Start({"--cd-image", QString::fromStdString(Path("disc.cue").string())});
    ASSERT_EQ(Send("cda Track02.cda").Status, 0);
    ASSERT_TRUE(Eventually([&] { return recording_->Hears(500); })) << recording_->Hertz();
    const std::string socket = runtime_.filePath("chronella/control").toStdString();
    auto connect = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.c_str());
        while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            QThread::msleep(1);
        return fd;
    };
    auto clients = std::async(std::launch::async, [&] {
        std::vector<int> held; // silent, and half a line
        for (int i = 0; i < 20; ++i) {
            held.push_back(connect());
            if (i % 2)
                send(held.back(), "execute mmd /x", 14, MSG_NOSIGNAL);
        }
        // Garbage, a NUL byte, a word in capitals, half a line closed, and a 10 MB line.
        const std::string huge = "execute mmd /" + std::string(10 * 1024 * 1024, 'x') + "\n";
        const std::string junk[] = {"\x01\x02\xff garbage\n", std::string("execute mmd /\0x\n", 16),
                                    "EXECUTE mmd /x\n", "execute mmd /x"};
        for (int i = 0; i < 1000; ++i) {
            const int fd = connect();
            const std::string& bytes = i % 100 == 0 ? huge : junk[i % 4];
            send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            close(fd);
        }
        QThread::sleep(6); // past the deadline of the held ones
        for (int fd : held)
            close(fd);
    });
    while (clients.wait_for(std::chrono::milliseconds(1000)) != std::future_status::ready) {
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        const QImage image = Grab();
        const int second =
            ReadFaceDigits([&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }).Second;
        EXPECT_LE((local.tm_sec - second + 60) % 60, 1) << "the face stood still";
        EXPECT_TRUE(Shows("CD - 2 of 2", "TRACK 2"));
        EXPECT_TRUE(recording_->Hears(500)) << recording_->Hertz();
    }
    EXPECT_EQ(Send("request dde").Status, 0) << "still answering";
}

// `chronella FILE` starts a clock that plays the file, or hands the file to the one that runs.
TEST_F(RemotePlay, FilesOnTheCommandLine) {
    WriteTone(Path("lists/a.wav"), 300, 60);
    WriteTone(Path("lists/sub/b.wav"), 500, 30);
    WriteText(Path("lists/party.m3u"), "a.wav\nsub/b.wav\n");
    WriteTone(Path("d.wav"), 900, 30);
    Start({"lists/party.m3u"});
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "a"); }));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(300); })) << recording_->Hertz();

    const TSent forwarded = Run({"d.wav"});
    EXPECT_EQ(forwarded.Status, 0) << forwarded.Error;
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 3", "d"); }));
    EXPECT_TRUE(Eventually([&] { return recording_->Hears(900); })) << recording_->Hertz();
    EXPECT_EQ(clock_.state(), QProcess::Running);
}

} // namespace
