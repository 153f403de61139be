// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_device.h"
#include "media/media_driver.h"
#include "media/media_time.h"
#include "tests/fake_cd_drive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Runs MediaSystem by command strings and TMediaPlayer by its methods, both over fake drivers that
// share one FakeDrive. A test sets fields of the drive to choose what the device reports or
// refuses, then reads drive.Log for the calls that reached it, in order. SendString returns its
// error at once, while the player keeps the last one for Error() and throws only from Open. Every
// test gets a new fixture, so it starts with an empty log and no device open.
class MediaDeviceTest : public ::testing::Test {
protected:
    MediaDeviceTest() {
        drive.Start = 7; // the medium starts off zero, so a rewind shows where it goes
        media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive, "cdaudio"));
        // Both drivers write to the same log, so only the name given here tells their opens apart.
        // The extension list lets a file opened without a type find this driver.
        media.AddDriver("waveaudio", std::make_shared<FakeCDDriver>(drive, "waveaudio"), {"wav"});
    }
    // The answer to a command that must succeed.
    std::string Ask(std::string_view command) {
        // Filled beforehand so that a command with nothing to say, such as setting the time
        // format, is seen to empty the string.
        std::string answer = "stale";
        EXPECT_EQ(media.SendString(command, &answer), meOk) << command;
        return answer;
    }

    // Declared before media and so destroyed after it: the drivers held by media work on this
    // drive and must not outlive it.
    FakeDrive drive;
    MediaSystem media;
};

TEST_F(MediaDeviceTest, CommandStringsOpenAndCloseDevicesByName) {
    EXPECT_EQ(media.SendString("open cdaudio"), meOk);
    // Names are compared without regard to case, so this is the device already open.
    EXPECT_EQ(media.SendString("open CDAUDIO"), meAliasInUse);
    EXPECT_EQ(media.SendString("close cdaudio"), meOk);
    EXPECT_EQ(media.SendString("close cdaudio"), meNotOpen);
    EXPECT_EQ(media.SendString("open /music/Take.WAV alias take"), meOk);
    // A type given in the command wins over the extension: the log shows this .wav file opened by
    // cdaudio, while the one above went to waveaudio by its extension.
    EXPECT_EQ(media.SendString("open /music/take.wav type cdaudio alias other"), meOk);
    EXPECT_EQ(media.SendString("close all"), meOk);
    EXPECT_THAT(drive.Log, ElementsAre("open cdaudio", "close", "open waveaudio /music/Take.WAV",
                                       "open cdaudio /music/take.wav", "close", "close"));
}

TEST_F(MediaDeviceTest, CommandOnAnUnopenedTypeUsesADeviceOfItsOwn) {
    // Nothing is open under this name, so a device is opened for this one command and closed after
    // it, as the log shows.
    EXPECT_EQ(media.SendString("Set cdaudio door open wait"), meOk);
    EXPECT_THAT(drive.Log, ElementsAre("open cdaudio", "door open", "close"));

    drive.Log.clear();
    ASSERT_EQ(media.SendString("open cdaudio alias disc"), meOk);
    EXPECT_EQ(media.SendString("set disc door closed"), meOk);
    // With a device open under the alias, the command goes to that one: no second open, and no
    // close afterwards.
    EXPECT_THAT(drive.Log, ElementsAre("open cdaudio", "door closed"));
}

TEST_F(MediaDeviceTest, StatusAnswersInTheDevicesTimeFormat) {
    drive.Track = 2;
    drive.TrackTime = PackMSF(1, 30, 5);
    drive.TrackLength = PackMSF(2, 10, 0);
    ASSERT_EQ(media.SendString("open cdaudio"), meOk);
    EXPECT_EQ(Ask("status cdaudio mode"), "stopped");
    EXPECT_EQ(Ask("status cdaudio number of tracks"), "3");
    EXPECT_EQ(Ask("status cdaudio media present"), "true");
    EXPECT_EQ(Ask("status cdaudio time format"), "milliseconds");
    // The start set in the fixture's constructor, as a plain number because the format is still
    // milliseconds.
    EXPECT_EQ(Ask("status cdaudio start position"), "7");
    EXPECT_EQ(Ask("set cdaudio time format tmsf"), "");
    // The track and the time within it joined: track 2 at 1:30:05.
    EXPECT_EQ(Ask("status cdaudio position"), "02:01:30:05");
    EXPECT_EQ(Ask("status cdaudio position track 3"), "03:00:00:00");
    EXPECT_EQ(Ask("status cdaudio length track 2"), "02:10:00"); // lengths in MSF
    EXPECT_EQ(Ask("play cdaudio from 2 to 3"), "");
    EXPECT_EQ(Ask("status cdaudio mode"), "playing");
    EXPECT_EQ(drive.Log.back(), "play 2 3");
}

TEST_F(MediaDeviceTest, FailedCommandsReturnTheirErrorAndNoAnswer) {
    // These run with nothing open, and none may leave a device behind, or the open after the loop
    // would fail with meAliasInUse. A type without a driver gives meNotOpen when merely addressed
    // and meUnknownDevice when opened.
    const std::pair<std::string_view, TMediaError> cases[] = {
        {"status sequencer mode", meNotOpen},
        {"play cdaudio", meNotOpen}, // it would stop when its own device closes
        {"open sequencer", meUnknownDevice},
        {"open /music/readme", meUnknownDevice},
        {"set cdaudio time format frames", meBadTimeFormat},
        {"status cdaudio", meMissingParameter},
        {"garbage", meUnknownCommand},
    };
    for (const auto& [command, error] : cases) {
        std::string answer = "stale";
        EXPECT_EQ(media.SendString(command, &answer), error) << command;
        EXPECT_EQ(answer, "") << command;
    }
    ASSERT_EQ(media.SendString("open cdaudio"), meOk);
    EXPECT_EQ(media.SendString("play cdaudio wait"), meUnsupported);
    // The text is well formed, but a time in milliseconds has a single field, so it is refused
    // only when packed for the device's format.
    EXPECT_EQ(media.SendString("play cdaudio from 1:2"), meBadParameter); // milliseconds
    EXPECT_EQ(media.SendString("play cdaudio from 1200"), meOk);
}

TEST_F(MediaDeviceTest, FailedOpenLeavesTheNameFree) {
    drive.OpenError = meNoDevice;
    EXPECT_EQ(media.SendString("open cdaudio"), meNoDevice);
    drive.OpenError = meOk;
    // Had the failed open kept the name, this would return meAliasInUse.
    EXPECT_EQ(media.SendString("open cdaudio"), meOk);
}

TEST_F(MediaDeviceTest, PlayerOpensByDeviceTypeOrExtensionAndClosesFirst) {
    TMediaPlayer player(media);
    player.DeviceType = dtCDAudio;
    player.Open();
    player.Open();
    // With no type chosen, the extension of the file name picks the driver, again in any letter
    // case.
    player.DeviceType = dtAutoSelect;
    player.FileName = "/music/a.Wav";
    player.Open();
    player.DeviceType = dtWaveAudio;
    player.Open();
    // The closes come from Open itself, which lets go of the device before opening the next. The
    // player still exists here, so the last open has no close after it.
    EXPECT_THAT(drive.Log,
                ElementsAre("open cdaudio", "close", "open cdaudio", "close",
                            "open waveaudio /music/a.Wav", "close", "open waveaudio /music/a.Wav"));
}

TEST_F(MediaDeviceTest, PlayerRaisesOnlyWhenOpenFails) {
    TMediaPlayer player(media);
    player.DeviceType = dtSequencer; // no driver
    try {
        player.Open();
        // Reached only if Open returns normally; without it a missing exception would pass
        // unnoticed.
        FAIL() << "no error raised";
    } catch (const EMediaError& error) {
        EXPECT_EQ(error.Code, meUnknownDevice);
        EXPECT_EQ(error.what(), MediaErrorText(meUnknownDevice));
    }
    // After the failed open the player stays usable: queries give neutral values, and Play reports
    // through Error() instead of throwing.
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Mode(), mpNotReady);
    EXPECT_EQ(player.Tracks(), 0u);
    player.Play();
    EXPECT_EQ(player.Error(), meNotOpen);

    player.DeviceType = dtCDAudio;
    player.Open();
    player.SetTimeFormat(tfFrames);
    EXPECT_EQ(player.Error(), meBadTimeFormat);
    EXPECT_EQ(player.TimeFormat(), tfMilliseconds);
    EXPECT_EQ(player.Tracks(), 3u);
    // Error() tells of the latest call only: the successful Tracks() has replaced meBadTimeFormat.
    EXPECT_EQ(player.Error(), meOk);
}

TEST_F(MediaDeviceTest, PlayerUsesItsPositionsForOnePlay) {
    TMediaPlayer player(media);
    player.DeviceType = dtCDAudio;
    player.Open();
    player.SetStartPos(3);
    player.SetEndPos(4);
    player.Play();
    // The first play used up both positions, so this one is logged as "play - -", a dash marking a
    // position not given.
    player.Play();
    player.SetStartPos(5);
    player.Play();
    // A range never played is no part of the next one: a new start drops its end, and so does
    // a close, for whatever device opens next.
    player.SetStartPos(3);
    player.SetEndPos(4);
    player.SetStartPos(5);
    player.Play();
    player.SetStartPos(2);
    player.SetEndPos(3);
    player.Close();
    player.DeviceType = dtWaveAudio;
    player.Open();
    player.Play();
    EXPECT_THAT(drive.Log, ElementsAre("open cdaudio", "play 3 4", "play - -", "play 5 -",
                                       "play 5 -", "close", "open waveaudio", "play - -"));
}

TEST_F(MediaDeviceTest, PlayerRewindsAtTheEndOnlyWhenNoPositionIsGiven) {
    TMediaPlayer player(media);
    player.DeviceType = dtWaveAudio;
    player.Open();
    drive.AtEnd = true;
    player.Play();
    player.SetEndPos(9);
    player.Play();
    player.AutoRewind = false;
    player.Play();
    // At the end, a play without positions starts from 7, the drive's start. An end position alone
    // is enough to prevent the rewind, and so is switching AutoRewind off.
    EXPECT_THAT(drive.Log, ElementsAre("open waveaudio", "play 7 -", "play - 9", "play - -"));
}

TEST_F(MediaDeviceTest, PlayerResumesByPlayingWhereTheDeviceCannotResume) {
    TMediaPlayer player(media);
    player.DeviceType = dtCDAudio;
    player.Open();
    player.Resume();
    drive.ResumeRefused = true;
    player.Resume();
    EXPECT_THAT(drive.Log, ElementsAre("open cdaudio", "resume", "resume refused", "play - -"));
    // The play that took the place of the refused resume succeeded, so the refusal does not show
    // as an error.
    EXPECT_EQ(player.Error(), meOk);
}

TEST_F(MediaDeviceTest, NoticeReportsHowTheLastPlayEnded) {
    TMediaPlayer player(media);
    player.DeviceType = dtCDAudio;
    player.Open();

    player.Play();
    drive.Mode = mpStopped; // reached its end
    // No player call comes between the drive stopping and this one, so asking for the notice must
    // itself be enough to find that the play has ended.
    EXPECT_EQ(player.NotifyValue(), nvSuccessful);

    player.Play();
    player.Stop();
    EXPECT_EQ(player.NotifyValue(), nvAborted);

    player.Play();
    player.Play();
    // The notice is about the first play, replaced while still running; the second has not ended
    // yet.
    EXPECT_EQ(player.NotifyValue(), nvSuperseded);

    drive.Mode = mpOpen; // the door opened under the play
    EXPECT_EQ(player.Mode(), mpOpen);
    EXPECT_EQ(player.NotifyValue(), nvFailure);

    drive.PlayError = meNoDisc; // a refused play sends no notice
    player.Play();
    EXPECT_EQ(player.Error(), meNoDisc);
    // Still the notice from the opened door; the refusal itself shows only in Error().
    EXPECT_EQ(player.NotifyValue(), nvFailure);

    drive.PlayError = meOk;
    drive.Mode = mpStopped; // the door closed again
    player.Play();
    player.Close();
    // Closing during a play counts as aborting it, and the notice can still be read once the
    // device is closed.
    EXPECT_EQ(player.NotifyValue(), nvAborted);
}

} // namespace
