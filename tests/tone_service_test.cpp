// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/tone_service.h"
#include "platform/port_io.h"
#include "platform/tick_counter.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns a fresh folder for as long as it is in scope and deletes it with everything in it at the
// end, so the tests neither leave files behind nor see each other's.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "chronella-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the buffer it is given, so the pattern has
        // to be a writable string and not a literal.
        Path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(Path); }
    fs::path Path;
};

// A sysfs input class and a device folder in which each event node is a pipe, so the events
// written to a device can be read back.
class FakeInputDevices : public ::testing::Test {
protected:
    // soundCapabilities is a hexadecimal mask of the kernel's sound codes: "6" is binary 110,
    // SND_BELL (1) and SND_TONE (2), and "4" is the tone alone. Without node the class entry
    // exists but there is nothing in dev to open.
    void AddDevice(const std::string& name, const std::string& soundCapabilities, bool node) {
        const fs::path caps = dir.Path / "sys" / name / "device" / "capabilities";
        fs::create_directories(caps);
        std::ofstream(caps / "snd") << soundCapabilities << "\n";
        fs::create_directories(dir.Path / "dev");
        if (node) {
            ASSERT_EQ(mkfifo((dir.Path / "dev" / name).c_str(), 0600), 0);
        }
    }
    // O_NONBLOCK lets the pipe be opened before it has a writer, and lets ReadEvents stop at an
    // empty pipe instead of waiting. Tests that expect a speaker call this before Open, because a
    // non-blocking open for writing is refused while nobody reads the pipe.
    int OpenReader(const std::string& name) {
        return open((dir.Path / "dev" / name).c_str(), O_RDONLY | O_NONBLOCK);
    }
    std::unique_ptr<ToneService> Open() {
        return OpenPcSpeakerTone((dir.Path / "sys").string(), (dir.Path / "dev").string());
    }
    static std::vector<input_event> ReadEvents(int fd) {
        std::vector<input_event> events;
        input_event event{};
        // Ends on anything but a whole event: -1 from an empty pipe that still has a writer, 0
        // once no writer is left.
        while (read(fd, &event, sizeof event) == ssize_t(sizeof event))
            events.push_back(event);
        return events;
    }

    TempDir dir;
};

TEST_F(FakeInputDevices, SpeakerDeviceIsTheOneThatSoundsTonesAndIsWritable) {
    AddDevice("event0", "0", true);  // a keyboard
    AddDevice("event1", "6", false); // a speaker without a node
    AddDevice("event2", "garbage", true);
    // Nothing qualifies yet: event0 lacks the tone bit, event1 has no node, and the mask of event2
    // is not a number.
    EXPECT_EQ(Open(), nullptr);

    AddDevice("event3", "6", true); // bell and tone
    const int reader = OpenReader("event3");
    ASSERT_GE(reader, 0);
    EXPECT_NE(Open(), nullptr);
    close(reader);
}

TEST_F(FakeInputDevices, ToneIsSwitchedOnThenOffAndRestsWriteNothing) {
    AddDevice("event5", "4", true);
    const int reader = OpenReader("event5");
    ASSERT_GE(reader, 0);
    auto speaker = Open();
    ASSERT_NE(speaker, nullptr);

    speaker->Tone(1000, 20);
    const std::vector<input_event> events = ReadEvents(reader);
    ASSERT_EQ(events.size(), 2u);
    for (const input_event& event : events) {
        EXPECT_EQ(event.type, EV_SND);
        EXPECT_EQ(event.code, SND_TONE);
    }
    EXPECT_EQ(events[0].value, 1000);
    EXPECT_EQ(events[1].value, 0);

    // Frequencies of 1, 19 and 5001 count as rests, as do the zero and negative lengths below; not
    // even a switch-off event may appear for them.
    for (std::uint16_t frequency : {1, 19, 5001})
        speaker->Tone(frequency, 10);
    speaker->Tone(1000, 0);
    speaker->Tone(1000, -5);
    EXPECT_TRUE(ReadEvents(reader).empty());
    close(reader);
}

TEST(SynthTone, WritesASquareWaveOfTheToneToTheDevice) {
    TempDir dir;
    const fs::path raw = dir.Path / "tone.raw";
    auto synth = OpenSynthTone("file:'" + raw.string() + "',raw");
    synth->Tone(1000, 100);

    std::ifstream file(raw, std::ios::binary);
    // One sample more than expected, so a file that is too long fails the size check instead of
    // being cut to fit; gcount then tells how much was really read.
    std::vector<std::int16_t> samples(4801);
    file.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    samples.resize(std::size_t(file.gcount()) / 2);
    ASSERT_EQ(samples.size(), 4800u); // 100 ms at 48 kHz
    int flips = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(std::abs(samples[i]), 8000) << i;
        // 1000 Hz at 48 kHz is 48 samples a cycle, 24 at each level, so 4800 samples form 200 runs
        // with 199 changes between them.
        flips += i > 0 && samples[i] != samples[i - 1];
    }
    EXPECT_EQ(flips, 199); // 100 cycles
}

// One open device for the whole sequence: each tone follows the one before in the same file,
// a rest as silence of its length.
TEST(SynthTone, SequenceWritesItsTonesAndRestsOneAfterAnother) {
    TempDir dir;
    const fs::path raw = dir.Path / "sequence.raw";
    auto synth = OpenSynthTone("file:'" + raw.string() + "',raw");
    {
        // The inner scope ends the sequence before the file is read back.
        const ToneSequence sequence(synth.get());
        synth->Tone(1000, 100);
        synth->Tone(1, 50);
        synth->Tone(2000, 100);
    }
    std::ifstream file(raw, std::ios::binary);
    std::vector<std::int16_t> samples(12001);
    file.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    samples.resize(std::size_t(file.gcount()) / 2);
    ASSERT_EQ(samples.size(), 12000u); // 250 ms at 48 kHz
    // Counts the changes inside one part only, leaving out the step into the next. At 2000 Hz a
    // run is 12 samples, so 4800 samples hold 400 runs and 399 changes.
    const auto flips = [&](std::size_t from, std::size_t to) {
        int count = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            count += samples[i] != samples[i - 1];
        return count;
    };
    EXPECT_EQ(flips(0, 4800), 199);
    EXPECT_EQ(std::count(samples.begin() + 4800, samples.begin() + 7200, 0), 2400);
    EXPECT_EQ(flips(7200, 12000), 399);
}

TEST(SynthTone, RestsAndUnopenableDevicesPlayNothing) {
    TempDir dir;
    const fs::path raw = dir.Path / "rest.raw";
    OpenSynthTone("file:'" + raw.string() + "',raw")->Tone(1, 50);
    // The file plugin would have created the file on opening, so its absence shows that a rest
    // alone does not open the device.
    EXPECT_FALSE(fs::exists(raw));
    OpenSynthTone("no_such_pcm_device")->Tone(1000, 50);
}

TEST(SystemTicks, AdvanceWhilePausing) {
    const TickCounter& ticks = SystemTicks();
    const std::uint32_t start = ticks.Milliseconds();
    // The test passes by getting out of this loop; a counter that stood still would keep it here.
    while (ticks.Milliseconds() - start < 5)
        ticks.Pause();
}

TEST(SpeakerPorts, GateReadsAndWritesBackWhereGranted) {
    auto ports = OpenSpeakerPorts();
    if (!ports)
        GTEST_SKIP() << "no access to the speaker ports here";
    const std::uint8_t gate = ports->In(0x61);
    // Writing back the value just read leaves the speaker as it was; only the two low bits are
    // compared afterwards.
    ports->Out(0x61, gate);
    EXPECT_EQ(ports->In(0x61) & 3, gate & 3);
}

} // namespace
