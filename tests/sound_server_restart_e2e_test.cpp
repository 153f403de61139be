// SPDX-License-Identifier: GPL-3.0-or-later
// The real program while its sound server is killed, as a crash would end it, and started again
// a few seconds later: the face keeps the time, whatever played ends, and once the server is
// back the players are heard again and the volume bar follows and sets the mixer again.
#include "tests/remote_play.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace remote_play;

// The volume bar's knob: its left edge in the bar, 65 x 15 at (98, 58) in the window.
constexpr QPoint kVolumeBar(98, 58);
constexpr QRgb kKnob = qRgb(0xFF, 0xFF, 0x00); // the default "Volume" colour

template <class Played> class Restarting : public Played {
protected:
    // Kills the server and starts it again on the same socket after `gapMs`, with a fresh
    // recording; meanwhile the face must go on showing the time.
    void RestartServer(int gapMs = 4000) {
        settings = this->Settings();
        this->recording.reset();
        this->desktop.Sound().Kill();
        for (int waited = 0; waited < gapMs; waited += 700) {
            QThread::msleep(700);
            EXPECT_TRUE(this->ShowsTheTime()) << "the face stood still";
        }
        ASSERT_TRUE(this->desktop.Sound().Start()) << this->desktop.Sound().Log();
        this->recording = std::make_unique<MonitorRecording>(
            this->desktop.Sound(), "chronella.monitor", this->Path("monitor.raw"));
    }
    void TearDown() override {
        if (!settings.isNull()) {
            EXPECT_EQ(this->Settings(), settings) << "clock.ini changed";
        }
        Played::TearDown();
    }

    // The knob's position as the bar draws it (1 to 51), or 0 when there is none.
    int Knob() const {
        const QImage image = this->Grab();
        for (int x = 1; x < 60; ++x)
            if (image.pixel(kVolumeBar + QPoint(x, 5)) == kKnob)
                return x - 1;
        return 0;
    }
    // The sink's volume in percent, as the server reports it.
    int SinkVolume() const {
        const std::string out = this->desktop.Sound().Pactl("get-sink-volume chronella");
        const auto slash = out.find('/');
        return slash == std::string::npos ? -1 : std::stoi(out.substr(slash + 1));
    }
    void Click(QPoint at) const { this->Mouse(at, {"click", "1"}); }

    QString settings; // as it was before the server went
};

using ServerRestart = Restarting<RemotePlay>;
using DiscServerRestart = Restarting<RemotePlayOfADisc>;

// A locked line's level as the server reports it, in percent.
int LockedPercent(int lockLevel) {
    return int(std::lround(lockLevel * 4369 * 100.0 / 65535));
}

// Media Player buttons, along the bar under the display.
constexpr QPoint kPlay(21, 64), kStop(44, 64);

// A wave file handed over plays alone, and its device stays open when it ends: once the server
// is back, the player's own stop and play are heard again.
TEST_F(ServerRestart, WhileAWaveFilePlays) {
    Tone("a.wav", 300, 30);
    ASSERT_EQ(Send("mmd " + Path("a.wav").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(300); }, 30));

    ASSERT_NO_FATAL_FAILURE(RestartServer());
    CloseMessages();
    Click(kStop);
    Click(kPlay);
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 30));
}

TEST_F(ServerRestart, WhileAnMp3Plays) {
    Tone("song.wav", 400, 30);
    RunTool("lame", {"--quiet", "-b", "128", QString(Path("song.wav").c_str()),
                     QString(Path("song.mp3").c_str())});
    ASSERT_EQ(Send("mmd " + Path("song.mp3").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(400); }, 30));

    ASSERT_NO_FATAL_FAILURE(RestartServer());
    CloseMessages(); // of an entry that could not be played while the server was away
    Click(kStop);
    Click(kPlay);
    EXPECT_TRUE(Eventually([&] { return Hears(400); }, 30));
}

TEST_F(DiscServerRestart, WhileDiscAudioPlays) {
    ASSERT_EQ(Send("cda Track12.cda").Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(Hertz(12)); }, 30));

    ASSERT_NO_FATAL_FAILURE(RestartServer());
    CloseMessages(); // of an entry that could not be played while the server was away
    Click(kStop);
    Click(kPlay); // from the track the shuffled order puts first, or track 12 again
    const auto hearsATrack = [&] {
        for (int track = 1; track <= 14; ++track)
            if (Hears(Hertz(track)))
                return true;
        return false;
    };
    EXPECT_TRUE(Eventually(hearsATrack, 30));
}

// An idle clock: the bar shows the returned server's level, and a drag of its knob sets it.
TEST_F(ServerRestart, TheVolumeBarFollowsAndSetsTheReturnedMixer) {
    ASSERT_NO_FATAL_FAILURE(RestartServer());
    desktop.Sound().Pactl("set-sink-volume chronella 32768"); // half of the full level
    // One slow tick of 2.7 s, and some room for a busy machine.
    EXPECT_TRUE(Eventually([&] { return Knob() == 26; }, 10)) << Knob();

    Mouse(kVolumeBar + QPoint(20, 5), {"mousedown", "1"});
    Mouse(kVolumeBar + QPoint(40, 5), {});
    Mouse(kVolumeBar + QPoint(40, 5), {"mouseup", "1"});
    EXPECT_TRUE(Eventually([&] { return SinkVolume() == (40 - 4) * 100 / 50; })) << SinkVolume();
}

// A line locked in the settings is held again on the returned server, whose sink starts at its
// full level; a file handed over then is heard.
class ServerRestartWithALock : public ServerRestart {
protected:
    void BeforeRecording() override {
        ServerRestart::BeforeRecording();
        Text("clock.ini", "[MixerLock]\r\nNum=1\r\n0=MASTER,6\r\n");
    }
};

TEST_F(ServerRestartWithALock, WhileIdle) {
    ASSERT_TRUE(Eventually([&] { return SinkVolume() == LockedPercent(6); })) << SinkVolume();
    ASSERT_NO_FATAL_FAILURE(RestartServer());
    EXPECT_TRUE(Eventually([&] { return SinkVolume() == LockedPercent(6); }, 10)) << SinkVolume();

    Tone("a.wav", 300, 30);
    ASSERT_EQ(Send("mmd " + Path("a.wav").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 30));
}

} // namespace

// No sound server, and so no sound card, from the start.
class WithoutSound : public ServerRestart {
protected:
    void BeforeStart() override {
        ServerRestart::BeforeStart();
        recording.reset();
        desktop.Sound().Kill();
    }
};

// The clock runs; the bar has no line; a file handed over is answered with the player's error
// and the player is idle again; an idle minute prints nothing.
TEST_F(WithoutSound, TheClockRunsAndThePlayersSayTheyCannotPlay) {
    EXPECT_TRUE(ShowsTheTime());
    EXPECT_EQ(Knob(), 0) << "a knob without a mixer";

    Tone("a.wav", 300, 30);
    const TSent sent = Send("mmd " + Path("a.wav").string());
    EXPECT_EQ(sent.Status, 1);
    EXPECT_NE(sent.Error.find("media device"), std::string::npos) << sent.Error;

    const qint64 printed = chronella.readAllStandardError().size();
    QThread::sleep(10);
    EXPECT_TRUE(ShowsTheTime());
    EXPECT_EQ(chronella.readAllStandardError().size(), 0) << "printed " << printed << " before";
}

// A second sink made the default while a file plays: the server used here moves no stream by
// itself, so the sound stays where it was and plays on; the next file goes to the new default.
TEST_F(ServerRestart, TheDefaultOutputChangesWhileAFilePlays) {
    Tone("a.wav", 300, 30);
    Tone("b.wav", 500, 30);
    ASSERT_EQ(Send("mmd " + Path("a.wav").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(300); }, 30));

    ASSERT_FALSE(desktop.Sound().Pactl("load-module module-null-sink sink_name=other").empty());
    desktop.Sound().Pactl("set-default-sink other");
    const MonitorRecording other(desktop.Sound(), "other.monitor", Path("other.raw"));
    QThread::sleep(3);
    EXPECT_TRUE(Hears(300));
    EXPECT_TRUE(Shows("MPlayer - 1 of 1", "a"));

    ASSERT_EQ(Send("mmd " + Path("b.wav").string()).Status, 0);
    EXPECT_TRUE(Eventually(
        [&] {
            const std::string sound = other.Sound();
            return sound.size() > BytesPerSecond &&
                   ToneShare(sound.substr(sound.size() - BytesPerSecond / 2), 500) > 0.5;
        },
        30));
}
