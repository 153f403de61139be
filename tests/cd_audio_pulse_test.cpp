// SPDX-License-Identifier: GPL-3.0-or-later
// A disc image played through the default audio sink into a real sound server, whose null
// sink's monitor is recorded: what comes out is the track, sample for sample, across a pause.
#include "cd_test_disc.h"
#include "media/cd_audio_device.h"
#include "media/media_device.h"
#include "media/media_time.h"
#include "pulse_server.h"
#include "tests/monitor_recording.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Plays track 1 of a generated image into a private sound server and compares the recording of the
// sink's monitor with the image's own bytes. The server's exact sink becomes the default before
// the driver plays, and recording starts before the player does. The player is paused partway and
// resumed, so audio lost or repeated at the pause would show in the comparison.
TEST(CdAudioPulseTest, TheSoundServerPlaysTheTrackSampleForSampleAcrossAPause) {
    PulseServer server;
    ASSERT_TRUE(server.Running()) << server.Log();
    // A sink that never rewinds: its monitor then records every sample exactly once.
    ASSERT_FALSE(server.Pactl("load-module module-null-sink sink_name=exact norewinds=1").empty());
    server.Pactl("set-default-sink exact");
    // The results of the command above aren't checked, so the server is asked which sink it now
    // uses.
    ASSERT_NE(server.Pactl("info").find("Default Sink: exact"), std::string::npos);
    std::string pattern = (fs::temp_directory_path() / "cd_pulse_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string bin = WriteCdImage(dir / "disc.cue", {{150, 440}, {75, 660}});
    {
        // The inner block ends the recording and the player before their directory is removed.
        MonitorRecording recording(server, "exact.monitor", dir / "monitor.raw");
        MediaSystem media;
        auto driver = std::make_shared<CdAudioDriver>();
        driver->SetImage((dir / "disc.cue").string());
        media.AddDriver("cdaudio", driver);
        TMediaPlayer player(media);
        player.DeviceType = dtCDAudio;
        player.Open();
        player.SetTimeFormat(tfTMSF);
        player.SetStartPos(1);
        // Track 2's start is the end point, so the play covers frames 0 to 150.
        player.SetEndPos(2);
        player.Play();
        ASSERT_EQ(player.Error(), meOk);
        // Waits for the seconds part of the position to reach 1, halfway through the 2 s track.
        for (int i = 0; i < 3000 && MediaByte(player.Position(), 2) < 1; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        player.Pause();
        EXPECT_EQ(player.Mode(), mpPaused);
        std::this_thread::sleep_for(500ms);
        player.Resume();
        for (int i = 0; i < 3000 && player.Mode() == mpPlaying; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(player.Mode(), mpStopped);
        EXPECT_EQ(player.NotifyValue(), nvSuccessful);
        const std::string track = CdFrames(bin, 0, 150);
        // The recording can lag behind the player's stop, so it gets up to 30 s to reach the
        // track's size.
        for (int i = 0; i < 300 && recording.Sound().size() < track.size(); ++i) {
            std::this_thread::sleep_for(100ms);
        }
        const std::string sound = recording.Sound();
        EXPECT_EQ(sound.size(), track.size());
        EXPECT_TRUE(sound == track);
    }
    fs::remove_all(dir);
}

} // namespace
