// The real program told by remote control what to play, into a private sound server, and what
// the sink hears and the window's labels show.
#pragma once

#include "tests/cd_test_disc.h"
#include "tests/face_reader.h"
#include "tests/program_readback.h"
#include "tests/recorded_clock.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace remote_play {

namespace fs = std::filesystem;
using namespace program_readback;

inline constexpr std::size_t BytesPerSecond = 44100 * 4;

struct TSent {
    int Status;
    std::string Error;
};

// A clock with a control socket of its own, playing into a private sound server.
class RemotePlay : public RecordedClock {
protected:
    void BeforeRecording() override {
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()); // the clock's and the clients'
    }

    fs::path Path(const std::string& name) const {
        return dir.filePath(name.c_str()).toStdString();
    }
    // A wave file of one tone, so the recording tells the files apart.
    void Tone(const std::string& name, int hertz, double seconds) const {
        fs::create_directories(Path(name).parent_path());
        RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", QString(Path(name).c_str()),
                        "synth", QString::number(seconds), "sine", QString::number(hertz)});
        ASSERT_TRUE(fs::exists(Path(name))) << "sox failed";
    }
    void Text(const std::string& name, const std::string& text) const {
        fs::create_directories(Path(name).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // The program run once more with these arguments, from the clock's folder.
    TSent Run(const QStringList& arguments) const {
        QProcess run;
        run.setWorkingDirectory(dir.path());
        run.start(CHRONELLA_EXE, arguments);
        EXPECT_TRUE(run.waitForFinished(60000));
        return {run.exitCode(), run.readAllStandardError().toStdString()};
    }
    TSent Send(const std::string& macro) const {
        return Run({"--send", QString::fromStdString(macro)});
    }

    // The program's windows on screen other than the clock's: its message boxes.
    QStringList Messages() const {
        QStringList ids = RunTool("xdotool", {"search", "--onlyvisible", "--pid",
                                              QString::number(chronella.processId())})
                              .split('\n', Qt::SkipEmptyParts);
        ids.removeAll(window);
        return ids;
    }
    // Answers each message box with its default button.
    void CloseMessages() const {
        for (const QString& id : Messages())
            RunTool("xdotool", {"windowfocus", "--sync", id, "key", "Return"});
    }
    // The clock's window as it looks with no message box over it.
    QImage Seen() const {
        const QStringList messages = Messages();
        for (const QString& id : messages)
            RunTool("xdotool", {"windowmove", "--sync", id, "600", "600"});
        if (!messages.isEmpty())
            QThread::msleep(300); // for the clock to draw what the box uncovered
        return Grab();
    }

    bool Shows(const std::string& mode, const std::string& track) const {
        const QImage shown = Seen();
        return WindowLabelMap(shown, kModeLabel) == CaptionMap(mode) &&
               WindowLabelMap(shown, kTrackLabel) == CaptionMap(track);
    }
    // The last of the recording as it stands, silence included.
    std::string Recent(std::size_t bytes) const {
        std::ifstream in(Path("monitor.raw"), std::ios::binary | std::ios::ate);
        const auto size = std::size_t(in.tellg()) / 4 * 4;
        if (!in || size < bytes)
            return {};
        std::string tail(bytes, '\0');
        in.seekg(std::streamoff(size - bytes));
        in.read(tail.data(), std::streamsize(bytes));
        return tail;
    }
    // The tone of the last 0.3 seconds.
    bool Hears(int hertz) const {
        const std::string recent = Recent(BytesPerSecond * 3 / 10);
        return !recent.empty() && ToneShare(recent, hertz) > 0.5;
    }
    // The face shows the local time, give or take the second being drawn.
    bool ShowsTheTime() const {
        const QImage image = Seen();
        const time_t now = time(nullptr); // after the picture, which takes a while
        tm local{};
        localtime_r(&now, &local);
        const int second =
            ReadFaceDigits([&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }).Second;
        return (local.tm_sec - second + 60) % 60 <= 1;
    }
    bool SilentForASecond() const {
        const std::string recent = Recent(BytesPerSecond);
        return !recent.empty() && recent == std::string(recent.size(), '\0');
    }

    QTemporaryDir runtime;
};

// A disc of 14 tracks, each a tone of its own, in shuffled order; track 12 is the long one.
class RemotePlayOfADisc : public RemotePlay {
protected:
    void BeforeStart() override {
        RemotePlay::BeforeStart();
        std::vector<CdTestTrack> tracks;
        for (int track = 1; track <= 14; ++track)
            tracks.push_back({75 * (track == 12 ? 30 : 5), Hertz(track)});
        WriteCdImage(Path("disc.cue"), tracks);
        Text("clock.ini", "[CD Player]\r\nShuffel=On\r\n");
    }
    QStringList Arguments() const override {
        return {"--cd-image", QString(Path("disc.cue").c_str())};
    }
    static int Hertz(int track) { return 200 + 60 * track; }
    // Whether the labels show track 12 at whatever position the shuffle gave it.
    bool ShowsTrack12() const {
        for (int position = 1; position <= 14; ++position)
            if (Shows("CD - " + std::to_string(position) + " of 14", "TRACK 12"))
                return true;
        return false;
    }
};

} // namespace remote_play
