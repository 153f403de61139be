// SPDX-License-Identifier: GPL-3.0-or-later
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

struct TSent {
    int Status;
    std::string Error;
};

// A clock with a control socket of its own (the fixture's runtime folder, which its clients
// share), playing into a private sound server.
class RemotePlay : public RecordedClock {
protected:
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

    // An MP3 of one tone.
    void Mp3(const std::string& name, int hertz, double seconds) const {
        Tone(name + ".wav", hertz, seconds);
        RunTool("lame", {"--quiet", "-b", "128", QString(Path(name + ".wav").c_str()),
                         QString(Path(name).c_str())});
        ASSERT_TRUE(fs::exists(Path(name))) << "lame failed";
    }

    // The program run once more with these arguments, from the clock's folder or a folder in it.
    TSent Run(const QStringList& arguments, const std::string& folder = ".") const {
        QProcess run;
        run.setWorkingDirectory(QString(Path(folder).c_str()));
        run.start(CHRONELLA_EXE, arguments);
        EXPECT_TRUE(run.waitForFinished(60000));
        return {run.exitCode(), run.readAllStandardError().toStdString()};
    }
    TSent Send(const std::string& macro, const std::string& folder = ".") const {
        return Run({"--send", QString::fromStdString(macro)}, folder);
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
