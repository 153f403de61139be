// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd_test_disc.h"
#include "media/cd_audio_device.h"
#include "media/media_device.h"
#include "media/media_time.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the "cdaudio" device over small generated disc images, both with command strings and
// through TMediaPlayer, and checks its answers without playing any sound. The fixture writes a
// three-track image into a temporary directory, gives its cue path to a CdAudioDriver and
// registers that driver with a MediaSystem, so both routes reach the same drive. Tests keep hold
// of the driver to change the image, and rewrite or delete the files to act out a swapped or
// missing disc. The image has to be on disk and named with SetImage before the command that is to
// read it.
class CdAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string;
        // afterwards it holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "cd_audio_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // 2 s 10 frames, 3 s, 1 s 40 frames: 500 frames, 6 s 50 frames in all.
        WriteCdImage(Cue(), {{160, 440}, {225, 660}, {115, 880}});
        cd->SetImage(Cue().string());
        media.AddDriver("cdaudio", cd);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Cue() const { return dir / "disc.cue"; }
    // A failed command is reported with its text but doesn't end the test, because a function that
    // returns a value can't use ASSERT.
    std::string Ask(std::string_view command) {
        std::string answer;
        EXPECT_EQ(media.SendString(command, &answer), meOk) << command;
        return answer;
    }

    fs::path dir;
    std::shared_ptr<CdAudioDriver> cd = std::make_shared<CdAudioDriver>();
    MediaSystem media;
};

TEST_F(CdAudioDeviceTest, CommandStringsReadTheImagesTableOfContents) {
    EXPECT_EQ(media.SendString("open cdaudio"), meOk);
    EXPECT_EQ(Ask("status cdaudio mode"), "stopped");
    EXPECT_EQ(Ask("status cdaudio number of tracks"), "3");
    EXPECT_EQ(Ask("status cdaudio time format"), "msf");
    // 500 frames at 75 a second: 6 * 75 = 450, which leaves 50.
    EXPECT_EQ(Ask("status cdaudio length"), "00:06:50");
    EXPECT_EQ(Ask("set cdaudio time format tmsf"), "");
    // Lengths stay in minutes, seconds and frames under tmsf, while positions gain a leading track
    // number: 225 frames read as 00:03:00.
    EXPECT_EQ(Ask("status cdaudio length track 2"), "00:03:00");
    EXPECT_EQ(Ask("status cdaudio position track 3"), "03:00:00:00");
    EXPECT_EQ(Ask("status cdaudio position"), "01:00:00:00");
    EXPECT_EQ(media.SendString("close cdaudio"), meOk);
}

TEST_F(CdAudioDeviceTest, PlayerReportsTracksInEachTimeFormat) {
    TMediaPlayer player(media);
    player.DeviceType = dtCDAudio;
    player.Shareable = true;
    player.Open();
    player.SetTimeFormat(tfTMSF);
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_EQ(player.Tracks(), 3u);
    EXPECT_EQ(player.Start(), PackTMSF(1, 0, 0, 0));
    EXPECT_EQ(player.TrackPosition(2), PackTMSF(2, 0, 0, 0));
    EXPECT_EQ(player.TrackLength(1), PackMSF(0, 2, 10));
    EXPECT_EQ(player.TrackLength(3), PackMSF(0, 1, 40));

    player.SetTimeFormat(tfMSF);
    // Track 3 starts after 160 + 225 = 385 frames, which is 5 s and 10 frames.
    EXPECT_EQ(player.TrackPosition(3), PackMSF(0, 5, 10));
    EXPECT_EQ(player.Length(), PackMSF(0, 6, 50));

    player.SetTimeFormat(tfMilliseconds);
    // Integer division drops the fraction: 385 * 1000 / 75 gives 5133, and the 500 frames below
    // give 6666.
    EXPECT_EQ(player.TrackPosition(3), 385u * 1000 / 75);
    EXPECT_EQ(player.TrackLength(2), 3000u);
    EXPECT_EQ(player.Length(), 500u * 1000 / 75);

    // The player reports a refused format or track through Error() instead of throwing, and a
    // length it can't give is 0.
    player.SetTimeFormat(tfFrames);
    EXPECT_EQ(player.Error(), meBadTimeFormat);
    EXPECT_EQ(player.TrackLength(4), 0u);
    EXPECT_EQ(player.Error(), meOutOfRange);
}

TEST_F(CdAudioDeviceTest, DoorTakesTheDiscOutAndClosingReadsTheNewOne) {
    TMediaPlayer player(media);
    player.DeviceType = dtCDAudio;
    player.Open();
    // The string command acts on the drive that the player has open, so the player sees the door
    // change too.
    EXPECT_EQ(media.SendString("Set cdaudio door open wait"), meOk);
    EXPECT_EQ(player.Mode(), mpOpen);
    EXPECT_EQ(player.Tracks(), 0u);
    EXPECT_EQ(player.Position(), 0u);
    EXPECT_EQ(player.Error(), meNoDisc);

    // Replaced while the door is open: closing it has to read the contents afresh, giving two
    // tracks instead of three.
    WriteCdImage(Cue(), {{300, 440}, {300, 660}});
    EXPECT_EQ(media.SendString("Set cdaudio door closed wait"), meOk);
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_EQ(player.Tracks(), 2u);

    // The cue sheet stays but its BIN is gone. Closing the door still succeeds, and the unreadable
    // disc shows only in the mode and the track count.
    fs::remove(dir / "disc.bin");
    player.Eject();
    EXPECT_EQ(media.SendString("Set cdaudio door closed wait"), meOk);
    EXPECT_EQ(player.Mode(), mpNotReady);
    EXPECT_EQ(player.Tracks(), 0u);
}

TEST_F(CdAudioDeviceTest, OpenFailsWithoutDriveOrImage) {
    MediaSystem none;
    EXPECT_EQ(none.SendString("open cdaudio"), meUnknownDevice);

    MediaSystem noDrive;
    noDrive.AddDriver("cdaudio", std::make_shared<CdAudioDriver>("/nonexistent/sr9"));
    EXPECT_EQ(noDrive.SendString("open cdaudio"), meNoDevice);
    TMediaPlayer player(noDrive);
    player.DeviceType = dtCDAudio;
    // The same failure that SendString returns as a code comes out of Open() as an exception.
    EXPECT_THROW(player.Open(), EMediaError);

    // SetImage accepts a path that doesn't exist; the error appears when the device is opened.
    cd->SetImage((dir / "missing.cue").string());
    EXPECT_EQ(media.SendString("open cdaudio"), meBadImage);
}

TEST_F(CdAudioDeviceTest, ADeviceWithoutDiscOpensButIsNotReady) {
    MediaSystem media2;
    // /dev/null exists, so the device opens, unlike the missing path that gives meNoDevice, but it
    // holds no disc. Mode and track count still have answers; a length does not.
    media2.AddDriver("cdaudio", std::make_shared<CdAudioDriver>("/dev/null"));
    std::string answer;
    EXPECT_EQ(media2.SendString("status cdaudio mode", &answer), meOk);
    EXPECT_EQ(answer, "not ready");
    EXPECT_EQ(media2.SendString("status cdaudio number of tracks", &answer), meOk);
    EXPECT_EQ(answer, "0");
    EXPECT_EQ(media2.SendString("status cdaudio length", &answer), meNoDisc);
}

TEST_F(CdAudioDeviceTest, ImagesWithoutAProperTrackListAreRefused) {
    // Replaces the BIN with one of that many zeroed frames. 0 leaves an empty file and a negative
    // count leaves none, so no case inherits the BIN of the one before.
    const auto bin = [&](int frames) {
        fs::remove(dir / "bad.bin");
        if (frames >= 0) {
            std::ofstream(dir / "bad.bin", std::ios::binary)
                << std::string(frames * CdSectorBytes, '\0');
        }
    };
    // 101 tracks, all numbered 1 (libcdio numbers them on from the first).
    std::string tracks101 = "FILE \"bad.bin\" BINARY\n";
    // Starts are a second apart, with whole minutes carried over: track = 75 gives INDEX 01
    // 01:15:00.
    for (int track = 0; track < 101; ++track) {
        char index[48];
        std::snprintf(index, sizeof index, " TRACK 01 AUDIO\n  INDEX 01 %02d:%02d:00\n", track / 60,
                      track % 60);
        tracks101 += index;
    }
    // Index times become frames at 75 a second: 00:03:00 is 225 and the next track's 00:01:00 is
    // 75, so that list runs backwards, and 00:05:00 is 375, past a BIN of 100. The literal broken
    // after \xe4 keeps the following 7 out of the hex escape.
    const std::pair<std::string, int> cases[] = {
        // cue text, frames in the BIN
        {"garbage \x01\x02 TRACK 99 FOO\n", 100},
        {std::string(4000, '\xff'), 100},
        {"FILE \"bad.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:03:00\n"
         " TRACK 02 AUDIO\n  INDEX 01 00:01:00\n",
         400}, // tracks out of order
        {"FILE \"bad.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         " TRACK 02 AUDIO\n  INDEX 01 00:00:00\n",
         100}, // a track of no length
        {"FILE \"bad.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:05:00\n", 100}, // beyond the BIN
        {"FILE \"bad.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n", 0},   // empty BIN
        {"FILE \"bad.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n", -1},  // no BIN
        {"FILE \"bad.bin\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n", 100}, // no audio
        // Track lists that make libcdio write outside its memory: a first track number far above
        // the number of tracks (a fuzz run's sheet; one track numbered 66 or 99), too many tracks.
        {std::string("\n  TRACK 099:59:2 AUDIO\r  INDEX 01/0\x1a\xe4"
                     "7:0::10\r\n  TRACK 03 AUDIO\r\n\n"),
         100},
        {"FILE \"bad.bin\" BINARY\n TRACK 99 AUDIO\n  INDEX 01 00:00:00\n", 100},
        {"FILE \"bad.bin\" BINARY\n TRACK 66 AUDIO\n  INDEX 01 00:00:00\n", 100},
        {tracks101, 1000},
        {"FILE \"bad.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n"
         " TRACK 01 AUDIO\n  INDEX 01 00:01:00\n",
         100}, // numbers out of order, which libcdio would number on from the first
    };
    for (const auto& [cue, frames] : cases) {
        // The temporary stream closes at the end of the statement, so the sheet is fully written
        // before the device reads it.
        std::ofstream(dir / "bad.cue") << cue;
        bin(frames);
        cd->SetImage((dir / "bad.cue").string());
        EXPECT_EQ(media.SendString("open cdaudio"), meBadImage) << cue.substr(0, 80);
    }
}

TEST_F(CdAudioDeviceTest, TracksCountFromOneWhateverNumberTheDiscStartsAt) {
    std::ofstream(dir / "late.bin", std::ios::binary) << std::string(150 * CdSectorBytes, '\0');
    std::ofstream(dir / "late.cue")
        << "FILE \"late.bin\" BINARY\n TRACK 05 AUDIO\n"
           "  INDEX 01 00:00:00\n TRACK 06 AUDIO\n  INDEX 01 00:01:00\n";
    cd->SetImage((dir / "late.cue").string());
    // A status command needs no open before it. The disc's tracks 5 and 6 are addressed as 1 and
    // 2, and track 2 runs from frame 75 to the BIN's end at 150, one second.
    EXPECT_EQ(Ask("status cdaudio number of tracks"), "2");
    EXPECT_EQ(Ask("status cdaudio length track 2"), "00:01:00");

    // The highest first number libcdio takes for a disc of one track.
    std::ofstream(dir / "one.bin", std::ios::binary) << std::string(150 * CdSectorBytes, '\0');
    std::ofstream(dir / "one.cue") << "FILE \"one.bin\" BINARY\n TRACK 65 AUDIO\n"
                                      "  INDEX 01 00:00:00\n";
    cd->SetImage((dir / "one.cue").string());
    EXPECT_EQ(Ask("status cdaudio number of tracks"), "1");
    EXPECT_EQ(Ask("status cdaudio length track 1"), "00:02:00");
}

TEST_F(CdAudioDeviceTest, ProgramMediaPlaysTheImageNamedOnTheCommandLine) {
    // Goes through the program-wide media system instead of the fixture's own, so the image's path
    // has to be set before the device is opened.
    SetCdImage(Cue().string());
    EXPECT_EQ(SystemMedia().SendString("open cdaudio"), meOk);
    EXPECT_EQ(SystemMedia().SendString("close cdaudio"), meOk);
}

} // namespace
