// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder library through its entries: what it plays into a WAV file compared with a direct
// decode by libmpg123, its modes, positions, pausing, stopping, seeking and priority, streams
// from callbacks, and bad input and outputs.
#include "mpegdll/mpegdll.h"
#include "tests/mpeg_test_audio.h"

#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Samples [fromMs, toMs) of the reference.
std::vector<std::int16_t> Slice(const PcmAudio& audio, long fromMs, long toMs) {
    const auto at = [&](long ms) { return std::size_t(ms * audio.rate / 1000) * audio.channels; };
    return {audio.samples.begin() + long(at(fromMs)),
            audio.samples.begin() + long(std::min(at(toMs), audio.samples.size()))};
}

// An MPEG stream in memory behind the six callbacks. While the gate is shut, reads wait, which
// holds the player's thread inside a read for as long as a test needs. The player is closed before
// the stream goes away, even when a test stops early.
struct MemoryStream {
    ~MemoryStream() {
        SetGate(true);
        Close();
    }

    std::string data;
    bool nonseekable = false;
    bool restartable = true;
    bool sizeKnown = true;
    std::size_t position = 0;
    int restarts = 0;
    int closes = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool gateOpen = true;
    bool reading = false; // a read is waiting at the gate

    void SetGate(bool open) {
        std::lock_guard lock(mutex);
        gateOpen = open;
        changed.notify_all();
    }
    bool Reading() {
        std::lock_guard lock(mutex);
        return reading;
    }

    static MemoryStream& Of(void* user) { return *static_cast<MemoryStream*>(user); }
    static void OnOpen(void* user, MpegBool* nonseekable, void** context) {
        *nonseekable = Of(user).nonseekable;
        *context = user;
    }
    static void OnClose(void* user, void*) { ++Of(user).closes; }
    static void OnRestart(void* user, void*, MpegBool* res) {
        MemoryStream& s = Of(user);
        ++s.restarts;
        s.position = 0;
        *res = s.restartable;
    }
    static void OnRead(void* user, void*, void* buffer, int32_t toRead, int32_t* read,
                       MpegBool* res) {
        MemoryStream& s = Of(user);
        std::unique_lock lock(s.mutex);
        s.reading = true;
        s.changed.wait(lock, [&] { return s.gateOpen; });
        s.reading = false;
        const std::size_t n =
            std::min<std::size_t>(std::size_t(toRead), s.data.size() - s.position);
        std::memcpy(buffer, s.data.data() + s.position, n);
        s.position += n;
        *read = int32_t(n);
        *res = 1;
    }
    static void OnSeek(void* user, void*, int32_t numbytes, int32_t moveMethod, int32_t* res) {
        MemoryStream& s = Of(user);
        const long base = moveMethod == 0   ? 0
                          : moveMethod == 1 ? long(s.position)
                                            : long(s.data.size());
        const long target = base + numbytes;
        if (target < 0 || target > long(s.data.size())) {
            *res = -1;
            return;
        }
        s.position = std::size_t(target);
        *res = int32_t(target);
    }
    static void OnGetSize(void* user, void*, int32_t* res) {
        *res = Of(user).sizeKnown ? int32_t(Of(user).data.size()) : -1;
    }
};

int32_t OpenFile(const std::string& path) {
    return Open(path.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int32_t OpenMemory(MemoryStream& stream) {
    return Open(nullptr, 1, MemoryStream::OnOpen, MemoryStream::OnClose, MemoryStream::OnRestart,
                MemoryStream::OnRead, MemoryStream::OnSeek, MemoryStream::OnGetSize, &stream);
}

bool Ended(MpegBool& flag) {
    return std::atomic_ref<MpegBool>(flag).load() != 0;
}

// Nice values of this process's threads.
std::multiset<int> ThreadNiceValues() {
    std::multiset<int> values;
    DIR* tasks = opendir("/proc/self/task");
    while (const dirent* entry = readdir(tasks)) {
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        if (entry->d_name[0] == '.' || !std::getline(stat, line)) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i) {
        }
        values.insert(std::stoi(field)); // field 19: nice
    }
    closedir(tasks);
    return values;
}

class MpegDecoder : public ::testing::Test {
protected:
    MpegDecoder() { EXPECT_EQ(init() & 0xFF, 1); }
    ~MpegDecoder() override { deinit(); }

    // Plays what is open into out.wav until it ends.
    PcmAudio PlayToEnd(int32_t startMs = 0, int32_t endMs = 0) {
        EXPECT_EQ(SetOutputDevice(MPEG_OUTPUT_WAV, wav.c_str()), 0);
        EXPECT_EQ(Play(startMs, endMs, &ended), 0) << LastError();
        EXPECT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
        return ReadWav(wav);
    }

    // Opens `file` through `stream` with its gate shut and plays it into out.wav, until the
    // player's thread waits in its first read.
    void PlayHeld(MemoryStream& stream, const char* file) {
        stream.data = ReadBytes(FixturePath(file));
        ASSERT_EQ(OpenMemory(stream), 0);
        stream.SetGate(false);
        ASSERT_EQ(SetOutputDevice(MPEG_OUTPUT_WAV, wav.c_str()), 0);
        ASSERT_EQ(Play(0, 0, &ended), 0);
        ASSERT_TRUE(WaitFor([&] { return stream.Reading(); }));
    }

    TempFolder folder;
    std::string wav = folder / "out.wav";
    MpegBool ended = 7;
};

TEST_F(MpegDecoder, PlaysIntoAWavFileWhatADirectDecodeGives) {
    const struct {
        const char* file;
        int layer;
        int frequency;
        int bitrate;
    } cases[] = {
        {"tone.mp3", 3, 44100, 128},
        {"tone.mp2", 2, 44100, 192},
        {"mono.mp3", 3, 22050, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const PcmAudio reference = DecodeReference(FixturePath(c.file));
        const int32_t referenceMs =
            int32_t(reference.samples.size() / reference.channels * 1000 / reference.rate);
        ASSERT_EQ(OpenFile(FixturePath(c.file)), 0);
        EXPECT_EQ(GetPlayerMode(), MPEG_MODE_OPEN);
        EXPECT_EQ(GetLayer(), c.layer);
        EXPECT_EQ(GetFrequency(), c.frequency);
        EXPECT_EQ(GetBitrate(), c.bitrate);
        EXPECT_EQ(GetLength(), referenceMs);

        const PcmAudio played = PlayToEnd();
        EXPECT_TRUE(Ended(ended));
        EXPECT_EQ(played.rate, reference.rate);
        EXPECT_EQ(played.channels, reference.channels);
        EXPECT_EQ(played.samples, reference.samples);
        EXPECT_EQ(GetCurrentPos(), referenceMs);
        EXPECT_EQ(Close(), 0);
        EXPECT_EQ(GetPlayerMode(), MPEG_MODE_NONE);
    }
}

TEST_F(MpegDecoder, PlaysFromStartToEndPosition) {
    const PcmAudio reference = DecodeReference(FixturePath("tone.mp3"));
    ASSERT_EQ(OpenFile(FixturePath("tone.mp3")), 0);
    EXPECT_EQ(PlayToEnd(500, 1500).samples, Slice(reference, 500, 1500));
    EXPECT_EQ(GetCurrentPos(), 1500);
    // Again from the same start.
    EXPECT_EQ(Restart(), 0);
    ASSERT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
    EXPECT_EQ(ReadWav(wav).samples, Slice(reference, 500, 1500));
}

TEST_F(MpegDecoder, SeekMovesWhereThePlaybackStarts) {
    const PcmAudio reference = DecodeReference(FixturePath("tone.mp2"));
    ASSERT_EQ(OpenFile(FixturePath("tone.mp2")), 0);
    EXPECT_EQ(Seek(1000), 0);
    EXPECT_EQ(GetCurrentPos(), 1000);
    EXPECT_EQ(PlayToEnd().samples, Slice(reference, 1000, 10000));
}

// Variable bitrate without a Xing or LAME header: no header tells the length, and the first
// frame's bitrate (noise) is far above the rest (a quiet tone).
TEST_F(MpegDecoder, LengthsAndSeeksAreExactWithoutALengthHeader) {
    const PcmAudio reference = DecodeReference(FixturePath("vbr.mp3"));
    const int32_t referenceMs = int32_t(reference.samples.size() / 2 * 1000 / reference.rate);
    for (const bool fromStream : {false, true}) {
        SCOPED_TRACE(fromStream ? "stream that can seek" : "file");
        MemoryStream stream;
        stream.data = ReadBytes(FixturePath("vbr.mp3"));
        ASSERT_EQ(fromStream ? OpenMemory(stream) : OpenFile(FixturePath("vbr.mp3")), 0);
        EXPECT_EQ(GetLength(), referenceMs);
        EXPECT_EQ(Seek(2500), 0);
        EXPECT_EQ(GetCurrentPos(), 2500);
        EXPECT_EQ(PlayToEnd().samples, Slice(reference, 2500, 10000));
        EXPECT_EQ(GetCurrentPos(), referenceMs);
        EXPECT_EQ(PlayToEnd(2000, 0).samples, Slice(reference, 2000, 10000));
        EXPECT_EQ(Close(), 0);
    }
}

// Without seeking, the length at the start is an estimate; it is refined as frames are read, never
// reads below the position, and is exact once the end has been read.
TEST_F(MpegDecoder, LengthOfAStreamThatCannotSeekGrowsExactByItsEnd) {
    const PcmAudio reference = DecodeReference(FixturePath("vbr.mp3"));
    const int32_t referenceMs = int32_t(reference.samples.size() / 2 * 1000 / reference.rate);
    for (const bool sizeKnown : {true, false}) {
        SCOPED_TRACE(sizeKnown ? "size known" : "size unknown");
        MemoryStream stream;
        stream.data = ReadBytes(FixturePath("vbr.mp3"));
        stream.nonseekable = true;
        stream.sizeKnown = sizeKnown;
        ASSERT_EQ(OpenMemory(stream), 0);
        ASSERT_EQ(SetOutputDevice(MPEG_OUTPUT_WAV, wav.c_str()), 0);
        ASSERT_EQ(Play(0, 0, &ended), 0);
        int32_t lengthBelowPosition = 0;
        EXPECT_TRUE(WaitFor([&] {
            const int32_t position = GetCurrentPos();
            if (GetLength() < position) {
                lengthBelowPosition = position;
            }
            return GetPlayerMode() == MPEG_MODE_ENDED;
        }));
        EXPECT_EQ(lengthBelowPosition, 0);
        EXPECT_EQ(GetLength(), referenceMs);
        EXPECT_EQ(GetCurrentPos(), referenceMs);
        EXPECT_EQ(ReadWav(wav).samples, reference.samples);
        EXPECT_EQ(Close(), 0);
    }
}

// Two files of different rates joined into one: the frames counted at open make the length, but
// the second file's frames are converted to the first one's rate and decode to more samples.
TEST_F(MpegDecoder, JoinedFilesOfTwoRatesKeepThePositionWithinTheLength) {
    for (const auto& [first, second] :
         {std::pair{"mono.mp3", "tone.mp3"}, {"tone.mp3", "mono.mp3"}}) {
        SCOPED_TRACE(std::string(first) + " + " + second);
        MemoryStream stream;
        stream.data = ReadBytes(FixturePath(first)) + ReadBytes(FixturePath(second));
        ASSERT_EQ(OpenMemory(stream), 0);
        ASSERT_EQ(SetOutputDevice(MPEG_OUTPUT_WAV, wav.c_str()), 0);
        ASSERT_EQ(Play(0, 0, &ended), 0);
        int32_t lengthBelowPosition = 0;
        EXPECT_TRUE(WaitFor([&] {
            const int32_t position = GetCurrentPos();
            if (GetLength() < position) {
                lengthBelowPosition = position;
            }
            return GetPlayerMode() == MPEG_MODE_ENDED;
        }));
        EXPECT_EQ(lengthBelowPosition, 0);
        const PcmAudio played = ReadWav(wav);
        const auto playedMs = int32_t(played.samples.size() / played.channels * 1000 / played.rate);
        EXPECT_EQ(GetCurrentPos(), playedMs);
        EXPECT_EQ(GetLength(), playedMs);
        EXPECT_EQ(Close(), 0);
    }
}

// A stream that cannot seek, whose first frame's header claims billions of frames, then frames of
// another rate: converting them must not make each frame cost as much as the claimed length.
TEST_F(MpegDecoder, AStreamThatClaimsBillionsOfFramesPlaysItsFewToTheEnd) {
    std::string lying = ReadBytes(FixturePath("tone.mp3"));
    const std::size_t tag = lying.find("Info");
    ASSERT_NE(tag, std::string::npos);
    lying.replace(tag + 4, 8, std::string("\0\0\0\x01\xfc\0\0\0", 8)); // frame count only
    for (const bool sizeKnown : {true, false}) {
        SCOPED_TRACE(sizeKnown ? "size known" : "size unknown");
        MemoryStream stream;
        stream.data = lying + ReadBytes(FixturePath("mono.mp3"));
        stream.nonseekable = true;
        stream.sizeKnown = sizeKnown;
        ASSERT_EQ(OpenMemory(stream), 0);
        const PcmAudio played = PlayToEnd();
        ASSERT_EQ(played.rate, 44100);
        const auto playedMs = int32_t(played.samples.size() / played.channels * 1000 / played.rate);
        EXPECT_GT(playedMs, 4900); // three seconds at the first rate, two converted to it
        EXPECT_EQ(GetCurrentPos(), playedMs);
        EXPECT_EQ(GetLength(), playedMs);
        EXPECT_EQ(Close(), 0);
    }
}

// Frame headers of several kinds and little else, as a fuzz run made them: libmpg123 lands a seek
// to the middle past the length it counted.
TEST_F(MpegDecoder, SeekNeverPassesTheLength) {
    MemoryStream stream;
    stream.data = std::string("\xff\xff\xff\xff\xff\xff\xff\xff\xff\x1d\x00\x00\xff\xff\x00\x00"
                              "\x00\xff\xff\x00\x00\x00\xff\xff\xff\xec\x00\x00\xff\xff\x00\x00"
                              "\x00\xff\xff\xff\xec\x00\x00\xff\xff\x00\x00\x00\xff\xff\x00\x00"
                              "\x00\xff\xff\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00",
                              61);
    ASSERT_EQ(OpenMemory(stream), 0);
    EXPECT_EQ(Seek(GetLength() / 2), 0);
    EXPECT_LE(GetCurrentPos(), GetLength());
}

TEST_F(MpegDecoder, EndedStreamPlaysAgainAfterResetPlayerMode) {
    const PcmAudio reference = DecodeReference(FixturePath("tone.mp3"));
    ASSERT_EQ(OpenFile(FixturePath("tone.mp3")), 0);
    PlayToEnd();
    EXPECT_EQ(ResetPlayerMode(), 0);
    EXPECT_EQ(GetPlayerMode(), MPEG_MODE_OPEN);
    ended = 7;
    EXPECT_EQ(PlayToEnd().samples, reference.samples);
    EXPECT_TRUE(Ended(ended));
}

TEST_F(MpegDecoder, StopReturnsWhileTheThreadIsBusyAndRestartPlaysFromTheStart) {
    MemoryStream stream;
    ASSERT_NO_FATAL_FAILURE(PlayHeld(stream, "tone.mp3"));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(GetPlayerMode(), MPEG_MODE_PLAYING);
    EXPECT_EQ(Stop(), 0); // the thread still waits in a read
    EXPECT_EQ(GetPlayerMode(), MPEG_MODE_OPEN);
    EXPECT_EQ(GetCurrentPos(), 0);
    EXPECT_EQ(Stop(), MPEG_ERR_MODE);
    stream.SetGate(true);

    EXPECT_EQ(Restart(), 0);
    ASSERT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
    EXPECT_EQ(ReadWav(wav).samples, DecodeReference(FixturePath("tone.mp3")).samples);
    EXPECT_TRUE(Ended(ended));
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(stream.closes, 1);
}

TEST_F(MpegDecoder, PauseHoldsThePositionAndLosesNoSamples) {
    MemoryStream stream;
    ASSERT_NO_FATAL_FAILURE(PlayHeld(stream, "tone.mp2"));
    EXPECT_EQ(Pause(0x100), 0); // low byte 0: pause
    stream.SetGate(true);
    // The frames already under way still play; then the position must hold.
    std::int32_t held = 0;
    ASSERT_TRUE(WaitFor([&] {
        held = GetCurrentPos();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return held > 0 && held == GetCurrentPos();
    }));
    EXPECT_LT(held, GetLength());
    EXPECT_EQ(GetPlayerMode(), MPEG_MODE_PLAYING);
    EXPECT_FALSE(Ended(ended));

    EXPECT_EQ(Pause(1), 0);
    ASSERT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
    EXPECT_EQ(ReadWav(wav).samples, DecodeReference(FixturePath("tone.mp2")).samples);
    EXPECT_EQ(Pause(0), MPEG_ERR_MODE);
}

TEST_F(MpegDecoder, SeekWhilePlayingMovesThePositionAtOnce) {
    MemoryStream stream;
    ASSERT_NO_FATAL_FAILURE(PlayHeld(stream, "tone.mp3"));
    EXPECT_EQ(Seek(2000), 0);
    EXPECT_EQ(GetCurrentPos(), 2000);
    stream.SetGate(true);
    ASSERT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
    // The frames under way when the seek came (at most two), then the last second.
    const PcmAudio played = ReadWav(wav);
    const std::vector<std::int16_t> tail =
        Slice(DecodeReference(FixturePath("tone.mp3")), 2000, 10000);
    ASSERT_GE(played.samples.size(), tail.size());
    EXPECT_LE(played.samples.size() - tail.size(), 2 * 1152u * 2);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), played.samples.end() - long(tail.size())));
}

TEST_F(MpegDecoder, PriorityAppliesToThePlayingThread) {
    MemoryStream stream;
    EXPECT_EQ(SetPriority(-1), 0); // below normal, before the thread starts
    ASSERT_NO_FATAL_FAILURE(PlayHeld(stream, "tone.mp3"));
    EXPECT_EQ(ThreadNiceValues().count(5), 1u);
    EXPECT_EQ(SetPriority(-15), 0); // idle, while playing
    EXPECT_EQ(ThreadNiceValues().count(19), 1u);
    stream.SetGate(true);
}

TEST_F(MpegDecoder, StreamThatCannotSeekRestartsThroughItsCallback) {
    const PcmAudio reference = DecodeReference(FixturePath("tone.mp3"));
    MemoryStream stream;
    stream.data = ReadBytes(FixturePath("tone.mp3"));
    stream.nonseekable = true;
    ASSERT_EQ(OpenMemory(stream), 0);
    EXPECT_EQ(Seek(1000), MPEG_ERR_NONSEEKABLE);
    EXPECT_EQ(PlayToEnd().samples, reference.samples);

    EXPECT_EQ(Restart(), 0);
    ASSERT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
    EXPECT_EQ(stream.restarts, 1);
    EXPECT_EQ(ReadWav(wav).samples, reference.samples);

    stream.restartable = false;
    EXPECT_EQ(Restart(), MPEG_ERR_NONSEEKABLE);
    EXPECT_EQ(LastError(), MPEG_ERR_NONSEEKABLE);
}

TEST_F(MpegDecoder, BadInputIsAnInputErrorOrPlaysWhatItCan) {
    const std::string good = ReadBytes(FixturePath("tone.mp3"));
    std::string corrupt = good;
    std::mt19937 random(5);
    for (std::size_t i = good.size() / 3; i < good.size() / 3 + 4000; ++i) {
        corrupt[i] = char(random());
    }
    std::string noise(30000, '\0');
    for (char& c : noise) {
        c = char(random());
    }
    enum Outcome { Refused, Plays, Either };
    const struct {
        const char* name;
        std::string bytes;
        Outcome outcome;
    } cases[] = {
        {"empty", "", Refused},
        {"text", std::string(5000, 'x') + "not an MPEG stream", Refused},
        {"noise", noise, Either}, // may hold something that looks like a frame
        {"truncated", good.substr(0, good.size() / 4), Plays},
        {"cut mid-frame", good.substr(0, 1000), Plays},
        {"corrupt", corrupt, Plays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        WriteBytes(path, c.bytes);
        const int32_t opened = OpenFile(path);
        if (opened != 0) {
            EXPECT_NE(c.outcome, Plays);
            EXPECT_EQ(opened, MPEG_ERR_INPUT);
            EXPECT_EQ(GetPlayerMode(), MPEG_MODE_NONE);
            EXPECT_EQ(Play(0, 0, &ended), MPEG_ERR_MODE);
            continue;
        }
        EXPECT_NE(c.outcome, Refused);
        PlayToEnd();
        EXPECT_TRUE(Ended(ended));
        EXPECT_LE(GetCurrentPos(), 3000);
    }
    for (const std::string& path : {std::string("/nonexistent.mp3"), folder / ""}) {
        EXPECT_EQ(OpenFile(path), MPEG_ERR_INPUT) << path;
    }
    MemoryStream unreadable;
    EXPECT_EQ(Open(nullptr, 1, MemoryStream::OnOpen, MemoryStream::OnClose, nullptr, nullptr,
                   nullptr, nullptr, &unreadable),
              MPEG_ERR_INPUT);
}

// Opening never waits: a FIFO without a writer, a folder or a device is refused at once.
TEST_F(MpegDecoder, WhatIsNotARegularFileIsRefusedAtOnce) {
    const std::string fifo = folder / "fifo.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folder / "", std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        std::atomic<int32_t> result = -1;
        std::thread opening([&] { result = OpenFile(path); });
        const bool returned = WaitFor([&] { return result != -1; });
        if (!returned) { // let an open that waits for a writer go on
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
        opening.join();
        EXPECT_TRUE(returned);
        EXPECT_EQ(result, MPEG_ERR_INPUT);
        EXPECT_EQ(GetPlayerMode(), MPEG_MODE_NONE);
    }
}

TEST_F(MpegDecoder, OutputThatCannotOpenIsAnOutputError) {
    ASSERT_EQ(OpenFile(FixturePath("tone.mp3")), 0);
    EXPECT_EQ(SetOutputDevice(MPEG_OUTPUT_WAV, ""), MPEG_ERR_OUTPUT);
    EXPECT_EQ(SetOutputDevice(1, "x.wav"), MPEG_ERR_OUTPUT);
    EXPECT_EQ(SetOutputDevice(MPEG_OUTPUT_WAV, "/nonexistent/out.wav"), 0);
    EXPECT_NE(Play(0, 0, &ended), 0);
    EXPECT_EQ(LastError(), MPEG_ERR_OUTPUT);
    EXPECT_EQ(GetPlayerMode(), MPEG_MODE_OPEN);
}

// The default device is libout123's; CHRONELLA_MPEG_OUTPUT names its module, so the tests need no
// sound card.
TEST_F(MpegDecoder, DefaultDeviceUsesTheConfiguredOutputModule) {
    ASSERT_EQ(OpenFile(FixturePath("tone.mp3")), 0);
    ASSERT_EQ(SetOutputDevice(MPEG_OUTPUT_DEFAULT, ""), 0);
    setenv("CHRONELLA_MPEG_OUTPUT", "no-such-module", 1);
    EXPECT_NE(Play(0, 0, &ended), 0);
    EXPECT_EQ(LastError(), MPEG_ERR_OUTPUT);
    setenv("CHRONELLA_MPEG_OUTPUT", "dummy", 1);
    EXPECT_EQ(Play(0, 0, &ended), 0);
    EXPECT_TRUE(WaitFor([] { return GetPlayerMode() == MPEG_MODE_ENDED; }));
    EXPECT_EQ(GetCurrentPos(), 3000);
    unsetenv("CHRONELLA_MPEG_OUTPUT");
}

TEST_F(MpegDecoder, EntriesWithoutAStreamAnswerSafely) {
    EXPECT_EQ(GetPlayerMode(), MPEG_MODE_NONE);
    EXPECT_EQ(GetCurrentPos(), 0);
    EXPECT_EQ(GetLength(), 0);
    EXPECT_EQ(LastError(), MPEG_ERR_NONE);
    EXPECT_EQ(Close(), 0);
    for (const auto& command : std::vector<std::function<int32_t()>>{
             [&] { return Play(0, 0, &ended); }, [] { return Pause(0); }, [] { return Stop(); },
             [] { return Restart(); }, [] { return Seek(0); }}) {
        EXPECT_EQ(command(), MPEG_ERR_MODE);
        EXPECT_EQ(LastError(), MPEG_ERR_MODE);
    }
    deinit();
    EXPECT_EQ(OpenFile(FixturePath("tone.mp3")), MPEG_ERR_MODE); // before init
    EXPECT_EQ(GetPlayerMode(), 0);
}

} // namespace
