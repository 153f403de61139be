// SPDX-License-Identifier: GPL-3.0-or-later
// Disc images played through the real "cdaudio" device and GStreamer, into a sink that writes
// what it plays to a file: the file is what a listener would have heard.
#include "cd_test_disc.h"
#include "media/cd_audio_device.h"
#include "media/media_device.h"
#include "media/media_time.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 2 s of 440 Hz, 1 s 25 frames of 660 Hz, a data track, 1 s 15 frames of 880 Hz.
const std::vector<CdTestTrack> Disc = {{150, 440}, {100, 660}, {60, 0}, {90, 880}};
// The frame after the last track, 150 + 100 + 60 + 90. The tracks start at frames 0, 150, 250 and
// 310.
constexpr int LeadOut = 400;

// Gives each test a fresh four-track image and a sink file to compare it with. Tests play through
// command strings or a DiscPlayer, wait by polling the mode or position, then match the bytes in
// the sink file against a frame range of the image. The third track holds data, so a play that
// starts before it ends at frame 250.
class CdPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cd_playback_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Kept in memory as the reference, so it still holds the full audio after a test cuts or
        // deletes the BIN on disk.
        bin = WriteCdImage(Cue(), Disc);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Cue() const { return dir / "disc.cue"; }
    fs::path Heard() const { return dir / "heard.raw"; }
    std::string HeardBytes() const { return ReadWholeFile(Heard()); }
    int HeardFrames() const {
        std::error_code ignored;
        // Whole frames only: a sector that is partly written doesn't count.
        return int(fs::file_size(Heard(), ignored) / CdSectorBytes);
    }

    // A sink that writes each buffer as it plays it: at once, or in real time.
    std::shared_ptr<CdAudioDriver> Driver(bool realTime) {
        // Unbuffered writing makes the file's size follow what the sink has played. With sync=true
        // the sink holds each buffer until its clock time; with sync=false it writes as fast as
        // data arrives.
        auto driver = std::make_shared<CdAudioDriver>(
            "", "filesink buffer-mode=unbuffered location=\"" + Heard().string() +
                    "\" sync=" + (realTime ? "true" : "false"));
        driver->SetImage(Cue().string());
        return driver;
    }

    // A media player with the disc image open in its "cdaudio" device, in a time format.
    struct DiscPlayer {
        DiscPlayer(std::shared_ptr<CdAudioDriver> driver, TMPTimeFormats format) {
            // The driver has to be registered before Open() can find the device, and the time
            // format is set on the device once it is open.
            Media.AddDriver("cdaudio", std::move(driver));
            Player.DeviceType = dtCDAudio;
            Player.Open();
            Player.SetTimeFormat(format);
        }
        MediaSystem Media;
        // Declared after Media, which it is built on, so it is also destroyed first.
        TMediaPlayer Player{Media};
    };

    // Waits for the device to stop playing; false when it never does.
    static bool StopsPlaying(TMediaPlayer& player) {
        // Up to 6000 waits of 10 ms, about a minute. Pausing or opening the door counts as
        // stopping too, so callers check the mode or the notice when the reason matters.
        for (int i = 0; i < 6000; ++i) {
            if (player.Mode() != mpPlaying) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Waits until the sink has played the frames.
    static bool HasPlayed(TMediaPlayer& player, int frames) {
        // Gives up early if the play ends. The position is decoded as minutes, seconds and frames,
        // so the player must be in tfMSF.
        for (int i = 0; i < 6000 && player.Mode() == mpPlaying; ++i) {
            if (CdFramesFromMsf(player.Position()) >= frames) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    fs::path dir;
    std::string bin;
};

TEST_F(CdPlaybackTest, EachPlayIsHeardExactlyAsTheBinHoldsIt) {
    struct Case {
        const char* Format;
        const char* Range;
        // The frames expected in the sink, From included and To not.
        int From, To;
        const char* EndsAt; // the position after the play
    };
    // Times within a track are added to its start: 01:00:01:10 is 0 + 75 + 10 = 85, and
    // 02:00:00:20 is 150 + 20 = 170. The end itself isn't played, so "from 1 to 2" is track 1
    // alone. A play that stops at frame 250 reports the start of track 3, but one that reaches the
    // lead-out stays in track 4, at its full length of 90 frames, 1 s 15.
    const Case cases[] = {
        {"tmsf", "from 1 to 2", 0, 150, "02:00:00:00"},
        {"tmsf", "from 4", 310, LeadOut, "04:00:01:15"},  // the last track, to the lead-out
        {"tmsf", "from 2", 150, 250, "03:00:00:00"},      // ends before the data track
        {"tmsf", "from 2 to 4", 150, 250, "03:00:00:00"}, // across it too
        {"tmsf", "from 01:00:01:10 to 02:00:00:20", 85, 170, "02:00:00:20"},
        {"msf", "from 00:01:00 to 00:02:30", 75, 180, "00:02:30"},
        {"milliseconds", "from 1000 to 2000", 75, 150, "2000"},
        {"tmsf", "from 2 to 2", 150, 150, "02:00:00:00"}, // nothing to play
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Format) + " " + c.Range);
        // Without this, the case that plays nothing could be compared with the sound left by the
        // case before it.
        fs::remove(Heard());
        MediaSystem media;
        media.AddDriver("cdaudio", Driver(false));
        ASSERT_EQ(media.SendString("open cdaudio"), meOk);
        ASSERT_EQ(media.SendString(std::string("set cdaudio time format ") + c.Format), meOk);
        ASSERT_EQ(media.SendString(std::string("play cdaudio ") + c.Range), meOk);
        // Starts as "playing" so the device is asked at least once; if the play outlasts the loop,
        // the check below fails on the same word.
        std::string mode = "playing";
        for (int i = 0; i < 6000 && mode == "playing"; ++i) {
            std::this_thread::sleep_for(10ms);
            media.SendString("status cdaudio mode", &mode);
        }
        EXPECT_EQ(mode, "stopped");
        std::string position;
        EXPECT_EQ(media.SendString("status cdaudio position", &position), meOk);
        EXPECT_EQ(position, c.EndsAt);
        // Compared inside EXPECT_TRUE so that a mismatch prints a frame count and not the raw
        // audio.
        EXPECT_TRUE(HeardBytes() == CdFrames(bin, c.From, c.To))
            << HeardBytes().size() / CdSectorBytes << " frames heard";
    }
}

TEST_F(CdPlaybackTest, DataTracksPositionsOffTheDiscAndAMissingOutputAreRefused) {
    MediaSystem media;
    media.AddDriver("cdaudio", Driver(false));
    ASSERT_EQ(media.SendString("open cdaudio"), meOk);
    ASSERT_EQ(media.SendString("set cdaudio time format tmsf"), meOk);
    // Starting on the data track is an error, whereas a range that merely runs into it is cut
    // short. The refusals after it are a fifth track of four, an end before the start, and track
    // 0, since tracks count from 1.
    EXPECT_EQ(media.SendString("play cdaudio from 3"), meDataTrack);
    EXPECT_EQ(media.SendString("play cdaudio from 5"), meOutOfRange);
    EXPECT_EQ(media.SendString("play cdaudio from 2 to 1"), meOutOfRange);
    EXPECT_EQ(media.SendString("play cdaudio from 0"), meOutOfRange);
    ASSERT_EQ(media.SendString("set cdaudio time format msf"), meOk);
    // 6 s is frame 450, past the lead-out at 400.
    EXPECT_EQ(media.SendString("play cdaudio from 00:06:00"), meOutOfRange);
    std::string mode;
    media.SendString("status cdaudio mode", &mode);
    EXPECT_EQ(mode, "stopped");
    // A refused play must not even open the sink, which would have created the file.
    EXPECT_FALSE(fs::exists(Heard()));

    MediaSystem silent;
    // The directory doesn't exist, so the sink can't open its file. Opening the device still
    // succeeds; the failure comes from play, which leaves the device stopped.
    auto driver = std::make_shared<CdAudioDriver>("", "filesink location=/nonexistent/heard.raw");
    driver->SetImage(Cue().string());
    silent.AddDriver("cdaudio", driver);
    ASSERT_EQ(silent.SendString("open cdaudio"), meOk);
    EXPECT_EQ(silent.SendString("play cdaudio"), meNoOutput);
    silent.SendString("status cdaudio mode", &mode);
    EXPECT_EQ(mode, "stopped");
}

TEST_F(CdPlaybackTest, CompletionNoticeTellsHowEachPlayEnded) {
    DiscPlayer disc(Driver(true), tfTMSF);
    TMediaPlayer& player = disc.Player;

    // Under tmsf a bare number is the start of that track. Track 4 is the last, so this play ends
    // by itself at the lead-out after 1.2 s.
    player.SetStartPos(4);
    player.Play();
    ASSERT_TRUE(StopsPlaying(player));
    EXPECT_EQ(player.NotifyValue(), nvSuccessful);

    player.SetStartPos(1);
    player.Play();
    EXPECT_EQ(player.Mode(), mpPlaying);
    // Starting again during a play replaces it, and the notice then tells the fate of the first
    // play; Stop() below ends the second.
    player.SetStartPos(2);
    player.Play();
    EXPECT_EQ(player.NotifyValue(), nvSuperseded);
    player.Stop();
    EXPECT_EQ(player.NotifyValue(), nvAborted);
    EXPECT_EQ(player.Mode(), mpStopped);
}

TEST_F(CdPlaybackTest, PauseThenResumeLosesAndRepeatsNothing) {
    DiscPlayer disc(Driver(true), tfMSF);
    TMediaPlayer& player = disc.Player;
    player.SetStartPos(PackMSF(0, 0, 0));
    player.SetEndPos(PackMSF(0, 2, 0));
    player.Play();
    // Makes sure the pause falls in the middle of the 150 frames, after sound has come out.
    ASSERT_TRUE(HasPlayed(player, 40));

    player.Pause();
    EXPECT_EQ(player.Mode(), mpPaused);
    const auto held = player.Position();
    // Long enough for over 20 frames to go by if the position were still running.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(player.Position(), held);
    EXPECT_EQ(player.Mode(), mpPaused);

    player.Resume();
    EXPECT_EQ(player.Mode(), mpPlaying);
    ASSERT_TRUE(StopsPlaying(player));
    EXPECT_EQ(player.NotifyValue(), nvSuccessful);
    EXPECT_EQ(player.Position(), PackMSF(0, 2, 0));
    // A gap or a repeat at the pause would change the length or the bytes of the file.
    EXPECT_TRUE(HeardBytes() == CdFrames(bin, 0, 150))
        << HeardBytes().size() / CdSectorBytes << " frames heard";
}

TEST_F(CdPlaybackTest, PositionFollowsWhatHasBeenHeard) {
    DiscPlayer disc(Driver(true), tfMSF);
    TMediaPlayer& player = disc.Player;
    player.SetStartPos(PackMSF(0, 0, 0));
    player.Play();
    // The sink writes a buffer of a second when its time comes (late by a little on a busy
    // machine), while the drive has read seconds ahead, here the whole range: the position stays
    // within a buffer of what was heard before and after asking.
    int samples = 0, last = 0;
    while (player.Mode() == mpPlaying) {
        // The sink may write while the position is being asked, so the file is measured on both
        // sides of the question and the position has to fit between them, give or take one buffer
        // of 75 frames.
        const int before = HeardFrames();
        const int position = CdFramesFromMsf(player.Position());
        const int after = HeardFrames();
        // The play may have ended between these calls; such a sample is dropped.
        if (player.Mode() != mpPlaying) {
            break;
        }
        EXPECT_GE(position, before - 75);
        EXPECT_LE(position, after + 75);
        EXPECT_GE(position, last);
        last = position;
        ++samples;
        std::this_thread::sleep_for(50ms);
    }
    // Keeps the test from passing on a loop that hardly ran.
    EXPECT_GT(samples, 3);
    EXPECT_GT(last, 0);
    EXPECT_EQ(CdFramesFromMsf(player.Position()), 250);
}

TEST_F(CdPlaybackTest, ReadErrorEndsThePlayWhereTheDiscStopsBeingReadable) {
    DiscPlayer disc(Driver(false), tfTMSF);
    TMediaPlayer& player = disc.Player;
    // Cut after the disc was opened, so the track list still promises 150 frames in track 1 while
    // only 100 can be read. The play starts without error, sounds those 100 and reports the
    // failure in its notice.
    fs::resize_file(dir / "disc.bin", 100 * CdSectorBytes);
    player.SetStartPos(1);
    player.Play();
    EXPECT_EQ(player.Error(), meOk);
    ASSERT_TRUE(StopsPlaying(player));
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_EQ(player.NotifyValue(), nvFailure);
    EXPECT_TRUE(HeardBytes() == CdFrames(bin, 0, 100))
        << HeardBytes().size() / CdSectorBytes << " frames heard";

    // With nothing left to read, Play() itself fails instead of a later notice.
    fs::remove(dir / "disc.bin");
    player.SetStartPos(1);
    player.Play();
    EXPECT_NE(player.Error(), meOk);
    EXPECT_EQ(player.Mode(), mpStopped);
}

TEST_F(CdPlaybackTest, TheDoorOpenedWhilePlayingStopsTheDisc) {
    DiscPlayer disc(Driver(true), tfTMSF);
    TMediaPlayer& player = disc.Player;
    player.SetStartPos(1);
    player.Play();
    ASSERT_EQ(disc.Media.SendString("set cdaudio door open wait"), meOk);
    EXPECT_EQ(player.Mode(), mpOpen);
    // Taking the disc away counts as a failure of the play, not as nvAborted, which Stop() gives.
    EXPECT_EQ(player.NotifyValue(), nvFailure);
    ASSERT_EQ(disc.Media.SendString("set cdaudio door closed wait"), meOk);
    EXPECT_EQ(player.Mode(), mpStopped);
    // Closing the door doesn't take up the play again; the position is back at the start of the
    // disc.
    EXPECT_EQ(player.Position(), PackTMSF(1, 0, 0, 0));
}

TEST_F(CdPlaybackTest, ThePlayGoesOnWhenTheDeviceThatStartedItCloses) {
    DiscPlayer disc(Driver(true), tfTMSF);
    TMediaPlayer& player = disc.Player;
    player.SetStartPos(1);
    player.Play();
    // The play belongs to the drive and not to the device opened here, so closing leaves it
    // running and the reopened device finds it. The time format is set again after the reopening.
    player.Close();
    player.Open();
    player.SetTimeFormat(tfTMSF);
    EXPECT_EQ(player.Mode(), mpPlaying);
    ASSERT_TRUE(StopsPlaying(player));
    EXPECT_EQ(player.Position(), PackTMSF(3, 0, 0, 0));
    // The whole range up to the data track is in the file, so closing and reopening left no gap.
    EXPECT_TRUE(HeardBytes() == CdFrames(bin, 0, 250));
}

} // namespace
