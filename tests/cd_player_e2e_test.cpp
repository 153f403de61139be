// SPDX-License-Identifier: GPL-3.0-or-later
// The real program playing a disc image into a private sound server: the CD Player mode chosen
// from the mode menu, the player buttons pressed, and what the window shows and the sink hears,
// also when the Media Player mode takes over from the disc.
#include "tests/cd_test_disc.h"
#include "tests/program_readback.h"
#include "tests/recorded_clock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace program_readback;

class CdPlayerProgram : public RecordedClock {
protected:
    void BeforeRecording() override {
        // Each track a tone of its own; the first one long enough to watch it play.
        WriteCdImage(Disc(), {{40 * 75, 440}, {2 * 75, 660}, {2 * 75, 880}});
    }
    QStringList Arguments() const override { return {"--cd-image", QString(Disc().c_str())}; }
    std::filesystem::path Disc() const { return dir.filePath("disc.cue").toStdString(); }
};

TEST_F(CdPlayerProgram, PlaysTheFirstTrackChosenFromTheMenuAndShowsItsPlace) {
    // The mode menu, its fourth item.
    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(Eventually(
        [&] { return WindowLabelMap(Grab(), kModeLabel) == CaptionMap("CD - 1 of 3"); }, 30))
        << WindowLabelMap(Grab(), kModeLabel);
    EXPECT_EQ(WindowLabelMap(Grab(), kTrackLabel), CaptionMap("TRACK 1"));

    Mouse({21, 64}, {"click", "1"}); // play, the second button of the player's bar
    int position = -1;
    ASSERT_TRUE(Eventually(
        [&] {
            position = SecondaryDisplaySeconds(Grab());
            return position >= 1;
        },
        60))
        << "the position shown: " << position;
    EXPECT_TRUE(Eventually([&] { return SecondaryDisplaySeconds(Grab()) > position; }, 60))
        << "the position stays at " << position;
    EXPECT_EQ(WindowLabelMap(Grab(), kTrackLabel), CaptionMap("TRACK 1"));

    // Two seconds of sound, wherever they start, are the first track's tone.
    const std::size_t twoSeconds = 2 * 44100 * 4;
    ASSERT_TRUE(Eventually([&] { return recording->Sound().size() >= twoSeconds; }, 60))
        << recording->Sound().size() << " bytes of sound";
    const std::string sound = recording->Sound().substr(0, twoSeconds);
    EXPECT_GT(ToneShare(sound, 440), 0.5);
    EXPECT_LT(ToneShare(sound, 660), 0.05);
    EXPECT_LT(ToneShare(sound, 880), 0.05);
}

// A disc of four tracks, and a list of a wave file and an MP3, each a tone of its own.
class DiscAndList : public RecordedClock {
protected:
    static constexpr int kTrackHertz[] = {0, 440, 550, 660, 770};
    static constexpr int kWaveHertz = 330, kMp3Hertz = 990;
    static constexpr QPoint kPlay{21, 64}, kNext{88, 64};

    void BeforeRecording() override {
        WriteCdImage(Path("disc.cue"),
                     {{40 * 75, 440}, {2 * 75, 550}, {2 * 75, 660}, {30 * 75, 770}});
        Tone("first.wav", kWaveHertz, 6);
        Tone("second.wav", kMp3Hertz, 30);
        RunTool("lame",
                {"--quiet", "-b", "128", Path("second.wav").c_str(), Path("second.mp3").c_str()});
        ASSERT_TRUE(std::filesystem::exists(Path("second.mp3"))) << "lame failed";
        std::ofstream(Path("playlist.tmp"), std::ios::binary)
            << Path("first.wav").string() << "\r\n"
            << Path("second.mp3").string() << "\r\n";
    }
    QStringList Arguments() const override { return {"--cd-image", Path("disc.cue").c_str()}; }
    std::filesystem::path Path(const char* name) const { return dir.filePath(name).toStdString(); }
    void Tone(const char* name, int hertz, int seconds) const {
        RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", Path(name).c_str(), "synth",
                        QString::number(seconds), "sine", QString::number(hertz)});
        ASSERT_TRUE(std::filesystem::exists(Path(name))) << "sox failed";
    }
    void ChooseCDPlayer() {
        ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Down", "Down", "Down", "Down", "Return"}));
        ASSERT_TRUE(Eventually([&] { return Shows("CD - 1 of 4", "TRACK 1"); }, 30));
    }
    void ChooseMediaPlayer() {
        ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Up", "Up", "Up", "Return"}));
        ASSERT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "first"); }, 30));
    }
};

// Moves while stopped leave no end behind: the last track plays to the end of the disc.
TEST_F(DiscAndList, TheLastTrackReachedByNextWhileStoppedPlays) {
    ASSERT_NO_FATAL_FAILURE(ChooseCDPlayer());
    for (int i = 0; i < 3; ++i)
        Mouse(kNext, {"click", "1"});
    ASSERT_TRUE(Eventually([&] { return Shows("CD - 4 of 4", "TRACK 4"); }));
    Mouse(kPlay, {"click", "1"});
    EXPECT_TRUE(Eventually([&] { return Hears(kTrackHertz[4]); }, 60));
    QThread::msleep(2 * 2700); // two slow ticks: the track plays on, and is shown
    EXPECT_TRUE(Hears(kTrackHertz[4]));
    EXPECT_TRUE(Shows("CD - 4 of 4", "TRACK 4"));
}

// A move in the CD Player leaves nothing behind for the wave file played next.
TEST_F(DiscAndList, TheListPlaysWholeAfterAMoveOnTheStoppedDisc) {
    ASSERT_NO_FATAL_FAILURE(ChooseCDPlayer());
    Mouse(kNext, {"click", "1"});
    ASSERT_TRUE(Eventually([&] { return Shows("CD - 2 of 4", "TRACK 2"); }));
    ASSERT_NO_FATAL_FAILURE(ChooseMediaPlayer());
    Mouse(kPlay, {"click", "1"});
    ASSERT_TRUE(Eventually([&] { return recording->Sound().size() >= BytesPerSecond; }, 60));
    EXPECT_GT(ToneShare(recording->Sound().substr(0, BytesPerSecond), kWaveHertz), 0.5);
}

// The disc playing behind the Alarm mode stops when the Media Player is chosen: the wave file
// sounds alone, and the list goes on to the MP3 at its end.
TEST_F(DiscAndList, TheMediaPlayerStopsTheDiscPlayingBehindAClockMode) {
    ASSERT_NO_FATAL_FAILURE(ChooseCDPlayer());
    Mouse(kPlay, {"click", "1"});
    ASSERT_TRUE(Eventually([&] { return Hears(kTrackHertz[1]); }, 60));
    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Down", "Return"})); // Alarm
    ASSERT_TRUE(
        Eventually([&] { return WindowLabelMap(Grab(), kModeLabel) == CaptionMap("ALARM"); }, 30));
    EXPECT_TRUE(Hears(kTrackHertz[1])) << "the disc plays on behind the clock mode";
    ASSERT_NO_FATAL_FAILURE(ChooseMediaPlayer());
    Mouse(kPlay, {"click", "1"});
    ASSERT_TRUE(Eventually([&] { return Hears(kWaveHertz); }, 60));
    QThread::msleep(500);
    const std::string both = Recent(BytesPerSecond / 2);
    EXPECT_GT(ToneShare(both, kWaveHertz), 0.5);
    EXPECT_LT(ToneShare(both, kTrackHertz[1]), 0.05);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 2 of 2", "second"); }, 30));
    EXPECT_TRUE(Eventually([&] { return Hears(kMp3Hertz); }, 30));
}

} // namespace
