// A disc image played through the default audio sink into a real sound server, whose null
// sink's monitor is recorded: what comes out is the track, sample for sample, across a pause.
#include "cd_test_disc.h"
#include "media/cd_audio_device.h"
#include "media/media_device.h"
#include "media/media_time.h"
#include "pulse_server.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Records the monitor of the null sink "exact" as raw CD-format samples into a file while it
// lives.
class MonitorRecording {
public:
    MonitorRecording(const PulseServer& server, fs::path file) : file_(std::move(file)) {
        const std::string path = file_.string();
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            execlp("parec", "parec", "--device=exact.monitor", "--raw", "--format=s16le",
                   "--rate=44100", "--channels=2", nullptr);
            _exit(127);
        }
        for (int i = 0; i < 200 && server.Pactl("list short source-outputs").empty(); ++i) {
            std::this_thread::sleep_for(50ms);
        }
    }
    ~MonitorRecording() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // The sample pairs recorded so far, without the silence around and between the sound.
    std::string Sound() const {
        const std::string raw = ReadWholeFile(file_);
        std::string sound;
        for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
            if (raw.compare(i, 4, std::string(4, '\0')) != 0) {
                sound.append(raw, i, 4);
            }
        }
        return sound;
    }

private:
    fs::path file_;
    pid_t pid_ = -1;
};

TEST(CdAudioPulseTest, TheSoundServerPlaysTheTrackSampleForSampleAcrossAPause) {
    PulseServer server;
    ASSERT_TRUE(server.Running()) << server.Log();
    // A sink that never rewinds: its monitor then records every sample exactly once.
    ASSERT_FALSE(server.Pactl("load-module module-null-sink sink_name=exact norewinds=1").empty());
    server.Pactl("set-default-sink exact");
    ASSERT_NE(server.Pactl("info").find("Default Sink: exact"), std::string::npos);
    std::string pattern = (fs::temp_directory_path() / "cd_pulse_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string bin = WriteCdImage(dir / "disc.cue", {{150, 440}, {75, 660}});
    {
        MonitorRecording recording(server, dir / "monitor.raw");
        MediaSystem media;
        auto driver = std::make_shared<CdAudioDriver>();
        driver->SetImage((dir / "disc.cue").string());
        media.AddDriver("cdaudio", driver);
        TMediaPlayer player(media);
        player.DeviceType = dtCDAudio;
        player.Open();
        player.SetTimeFormat(tfTMSF);
        player.SetStartPos(1);
        player.SetEndPos(2);
        player.Play();
        ASSERT_EQ(player.Error(), meOk);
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
