// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wave_player.h"
#include "platform/gstreamer.h"
#include "tests/monitor_recording.h"
#include "tests/pulse_server.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

// 16-bit mono at 8 kHz, the format the capture sink below writes, so a file comes out as it
// went in.
void WriteWave(const fs::path& path, const Samples& samples) {
    // Shifting out one byte at a time, lowest first, gives the little-endian order WAVE needs
    // whatever the host's own order: 8000 is 0x1F40 and is written as 40 1F 00 00.
    const auto put32 = [](std::ofstream& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(char(v >> (8 * i)));
    };
    const auto put16 = [](std::ofstream& out, std::uint16_t v) {
        out.put(char(v));
        out.put(char(v >> 8));
    };
    // Two bytes for each 16-bit sample, so 4000 samples make 8000 bytes of data.
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36, then the samples.
    put32(out, 36 + bytes);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, 8000);
    // Bytes per second: 8000 frames of 2 bytes. It has to change together with the rate above and
    // the frame size below.
    put32(out, 16000);
    put16(out, 2);
    put16(out, 16);
    out << "data";
    put32(out, bytes);
    for (std::int16_t s : samples)
        put16(out, std::uint16_t(s));
}

// A square wave that starts at -level and changes sign every 8 samples. Each sample has the
// magnitude level, so a test can tell from the captured values alone which sound was played.
// Expects a positive level.
Samples Tone(std::size_t count, std::int16_t level) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = (i / 8) % 2 ? level : std::int16_t(-level);
    return samples;
}

// Each test gets its own directory, so captures never mix between tests. A player held in a test's
// local variable is destroyed before the fixture removes the directory.
class GstWavePlayerTest : public ::testing::Test {
protected:
    GstWavePlayerTest() {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "chronella-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~GstWavePlayerTest() override { fs::remove_all(dir); }

    // The player from the GStreamer library the program loads.
    static std::unique_ptr<WavePlayer> OpenLoaded(const std::string& audioSink) {
        const GStreamerModule* gstreamer = LoadGStreamerModule(GSTREAMER_MODULE);
        if (!gstreamer)
            return nullptr;
        return gstreamer->OpenWavePlayer(audioSink);
    }
    // Everything the player plays is appended to one raw file.
    std::unique_ptr<WavePlayer> OpenCapturing() {
        // Whatever is played is converted to the format Captured() decodes. With append=true a
        // sound adds to the file instead of overwriting the one before it.
        return OpenLoaded("audioconvert ! audioresample ! "
                          "audio/x-raw,format=S16LE,rate=8000,channels=1 ! "
                          "filesink append=true location=" +
                          (dir / "out.raw").string());
    }
    // Gives an empty result when nothing has been written yet, since the first read then fails.
    Samples Captured() const {
        std::ifstream in(dir / "out.raw", std::ios::binary);
        Samples samples;
        char pair[2];
        // The low byte comes first: 88 13 becomes 0x1388, which is 5000. Without the uint8_t casts
        // a byte such as 0x88 could be negative where char is signed, and its sign bits would
        // spoil the high byte.
        while (in.read(pair, 2))
            samples.push_back(std::int16_t(std::uint8_t(pair[0]) | std::uint8_t(pair[1]) << 8));
        return samples;
    }
    // Polls every 10 ms, up to 3000 times. The assertion marks the test as failed but returns only
    // from this helper, so the caller goes on.
    static void WaitUntilIdle(const WavePlayer& player) {
        for (int i = 0; i < 3000 && player.IsPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(player.IsPlaying()) << "still playing after 30 s";
    }
    static bool Audible(const Samples& samples) {
        for (std::int16_t s : samples)
            if (std::abs(s) > 1000)
                return true;
        return false;
    }

    fs::path dir;
};

TEST_F(GstWavePlayerTest, SoundPlayingIsNotInterruptedAndTheNewOneIsDropped) {
    const Samples first = Tone(4000, 5000);
    const Samples second = Tone(800, 9000);
    WriteWave(dir / "first.wav", first);
    WriteWave(dir / "second.wav", second);
    auto player = OpenCapturing();
    ASSERT_NE(player, nullptr);

    player->PlayNoStop((dir / "first.wav").string());
    EXPECT_TRUE(player->IsPlaying());
    // The two tones differ in level and length, so a second sound that was mixed in, queued or
    // swapped for the first would break the exact comparison below.
    player->PlayNoStop((dir / "second.wav").string());
    WaitUntilIdle(*player);
    EXPECT_EQ(Captured(), first);

    // The same file does play once the player is idle, which shows it was dropped for its timing
    // and not its content. The capture then holds 4000 + 800 samples.
    player->PlayNoStop((dir / "second.wav").string());
    WaitUntilIdle(*player);
    Samples both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Captured(), both);
}

TEST_F(GstWavePlayerTest, OddCharactersInAPlayableNameAreKept) {
    const Samples samples = Tone(800, 7000);
    // Taken as a URI, %20 would turn into a space and # or ? would end the path. The bytes \xe9
    // and \xff are not valid UTF-8.
    const fs::path odd = dir / "a %20 #?*:\\ \t\x01\xe9\xff.wav";
    WriteWave(odd, samples);
    auto player = OpenCapturing();
    player->PlayNoStop(odd.string());
    WaitUntilIdle(*player);
    EXPECT_EQ(Captured(), samples);
}

TEST_F(GstWavePlayerTest, FilesThatCannotBePlayedGiveTheChime) {
    fs::create_directory(dir / "folder");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::ofstream(dir / "notes.wav") << "not a sound at all\n";
    WriteWave(dir / "locked.wav", Tone(800, 7000));
    fs::permissions(dir / "locked.wav", fs::perms::none);
    struct Case {
        const char* What;
        std::string Name;
    };
    // The 300-character name is over the 255-byte limit of common file systems, and the name with
    // odd characters belongs to no existing file.
    std::vector<Case> cases = {
        {"missing", (dir / "missing.wav").string()},
        {"empty name", ""},
        {"folder", (dir / "folder").string()},
        {"pipe", (dir / "pipe").string()},
        {"not audio", (dir / "notes.wav").string()},
        {"very long", (dir / std::string(300, 'x')).string()},
        {"odd characters", (dir / "\x7f?*\n\xff%00.wav").string()},
    };
    if (geteuid() != 0) // root reads anything
        cases.push_back({"unreadable", (dir / "locked.wav").string()});
    for (const auto& c : cases) {
        // The sink appends, so a chime left from the previous case would let this one pass in
        // silence. Removing a file that isn't there is no error.
        fs::remove(dir / "out.raw");
        auto player = OpenCapturing();
        player->PlayNoStop(c.Name);
        WaitUntilIdle(*player);
        EXPECT_TRUE(Audible(Captured())) << c.What;
    }
}

TEST_F(GstWavePlayerTest, FailingOutputLeavesThePlayerReady) {
    WriteWave(dir / "tone.wav", Tone(800, 7000));
    // This sink refuses to go from ready to paused, so no sound can get through it, a chime
    // included.
    auto player = OpenLoaded("fakesink state-error=ready-to-paused");
    ASSERT_NE(player, nullptr);
    // The second round shows that the first failure left the player able to accept a sound.
    for (int i = 0; i < 2; ++i) {
        player->PlayNoStop((dir / "tone.wav").string());
        EXPECT_TRUE(player->IsPlaying());
        WaitUntilIdle(*player);
    }
}

// A ten-minute sound played in real time: stopping it ends it at once, with no chime after it,
// and the player plays the next sound as usual.
TEST_F(GstWavePlayerTest, StopEndsTheSoundPlayingWithoutAChime) {
    WriteWave(dir / "long.wav", Tone(8000 * 600, 5000));
    WriteWave(dir / "short.wav", Tone(800, 9000));
    // With sync=true the file is written at playing speed; otherwise the ten minutes could be
    // written out before the stop.
    auto player = OpenLoaded("audioconvert ! audioresample ! "
                             "audio/x-raw,format=S16LE,rate=8000,channels=1 ! "
                             "filesink sync=true append=true location=" +
                             (dir / "out.raw").string());
    player->Stop(); // nothing playing: nothing to do
    player->PlayNoStop((dir / "long.wav").string());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    player->Stop();
    WaitUntilIdle(*player);
    const Samples stopped = Captured();
    // A wide margin for slow machines: 480,000 samples against the 4,800,000 of the whole sound,
    // when about 300 ms are played.
    EXPECT_LT(stopped.size(), 8000u * 60) << "played on after the stop";
    for (std::int16_t sample : stopped)
        ASSERT_EQ(std::abs(sample), 5000) << "a sound other than the stopped one";

    player->PlayNoStop((dir / "short.wav").string());
    WaitUntilIdle(*player);
    const Samples all = Captured();
    // Skips what was captured before the stop, so the rest must be exactly the short tone.
    EXPECT_EQ(Samples(all.begin() + std::ptrdiff_t(stopped.size()), all.end()), Tone(800, 9000));
}

TEST_F(GstWavePlayerTest, ClosingWhilePlayingDoesNotWaitForTheEnd) {
    WriteWave(dir / "long.wav", Tone(8000 * 600, 5000));
    auto player = OpenLoaded("fakesink sync=true");
    player->PlayNoStop((dir / "long.wav").string());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    player.reset(); // would take ten minutes if it waited for the sound
}

// The desktop's output, whose sound server is killed while a sound plays and started again a few
// seconds later: the player is ready again at once, and the next sound is heard. The alarm and
// the gong play through this player.
TEST_F(GstWavePlayerTest, TheNextSoundIsHeardOnceTheSoundServerIsBack) {
    PulseServer server;
    ASSERT_TRUE(server.Running()) << server.Log();
    WriteWave(dir / "long.wav", Tone(8000 * 30, 5000));
    WriteWave(dir / "tone.wav", Tone(8000, 5000));
    auto player = OpenLoaded("");
    ASSERT_NE(player, nullptr);
    // Waits up to 10 s, 100 times 100 ms, and returns as soon as the recording holds any sound.
    const auto heard = [&](const MonitorRecording& recording) {
        for (int i = 0; i < 100 && recording.Sound().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !recording.Sound().empty();
    };
    {
        // Recording starts before the sound does, and the block ends it before the server is
        // killed.
        const MonitorRecording before(server, "chronella.monitor", dir / "before.raw");
        player->PlayNoStop((dir / "long.wav").string());
        ASSERT_TRUE(heard(before));
    }
    server.Kill();
    WaitUntilIdle(*player);
    player->PlayNoStop((dir / "tone.wav").string()); // while the server is away
    WaitUntilIdle(*player);

    ASSERT_TRUE(server.Start()) << server.Log();
    // A new recording in its own file, so sound from before the restart can't count as heard.
    const MonitorRecording after(server, "chronella.monitor", dir / "after.raw");
    player->PlayNoStop((dir / "tone.wav").string());
    EXPECT_TRUE(heard(after));
    WaitUntilIdle(*player);
}

} // namespace
