// SPDX-License-Identifier: GPL-3.0-or-later
// TMPEGPlayer over the real decoder library, found on the system's library search path: files
// and streams from its events played into WAV files, bad files, and the position timer on Qt's
// event loop.
#include "players/mpeg_play.h"
#include "tests/mpeg_test_audio.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// The stream's owner keeps the bytes and the read position in the context it hands out.
struct MemorySource {
    std::string bytes;
    // Stays between 0 and the number of bytes: seeks outside are refused and reads are cut to what
    // is left.
    std::size_t position = 0;
    int opens = 0;
    int closes = 0;
    std::function<void()> beforeRead; // runs on the decoder's thread
};

// Valid only for the context that OnOpenStream handed out, which is the address of a MemorySource.
MemorySource& SourceOf(void* context) {
    return *static_cast<MemorySource*>(context);
}

// Only the open event captures the source; the others reach it through the context. The source
// must therefore outlive the open stream.
void ServeFromMemory(TMPEGPlayer& player, MemorySource& source) {
    player.SetFromStream(true);
    player.OnOpenStream = [&source](TMPEGPlayer&, bool& nonseekable, void*& context) {
        ++source.opens;
        nonseekable = false;
        context = &source;
    };
    player.OnCloseStream = [](TMPEGPlayer&, void* context) { ++SourceOf(context).closes; };
    player.OnGetStreamSize = [](TMPEGPlayer&, void* context, std::int32_t& res) {
        res = std::int32_t(SourceOf(context).bytes.size());
    };
    player.OnSeekStream = [](TMPEGPlayer&, void* context, std::int32_t numbytes,
                             std::int32_t moveMethod, std::int32_t& res) {
        MemorySource& s = SourceOf(context);
        // Method 0 counts from the start, 1 from the current position, others from the end. At
        // position 200, method 1 with -50 gives 150. Signed values keep a negative sum from
        // wrapping.
        const long base = moveMethod == 0   ? 0
                          : moveMethod == 1 ? long(s.position)
                                            : long(s.bytes.size());
        // The very end is a valid target. Outside the range neither the position nor res is
        // touched, so res keeps the value the caller put in.
        if (base + numbytes >= 0 && base + numbytes <= long(s.bytes.size())) {
            s.position = std::size_t(base + numbytes);
            res = std::int32_t(s.position);
        }
    };
    player.OnReadStream = [](TMPEGPlayer&, void* context, void* buffer, std::int32_t toRead,
                             std::int32_t& read, bool& res) {
        MemorySource& s = SourceOf(context);
        // Calling an empty std::function would throw.
        if (s.beforeRead) {
            s.beforeRead();
        }
        // At the end of the bytes n is 0 and res is still true: the end is an empty read, not a
        // failure.
        const std::size_t n = std::min(std::size_t(toRead), s.bytes.size() - s.position);
        std::memcpy(buffer, s.bytes.data() + s.position, n);
        s.position += n;
        read = std::int32_t(n);
        res = true;
    };
}

class MpegPlayer : public ::testing::Test {
protected:
    MpegPlayer() {
        // The name must precede the device, as pcmfile is refused without one.
        player.SetOutFilename(wav);
        player.SetOutputDevice(TOutputDevice::pcmfile);
        player.LoadDecoder();
    }
    // Destroying the player alone would keep the library loaded. The source is still alive here
    // for the close event.
    ~MpegPlayer() override { player.UnloadDecoder(); }

    bool WaitForEnd() {
        return WaitFor([&] { return player.GetPlayerMode() == 2; });
    }

    TempFolder folder;
    // Uses folder, so it must be declared after it. The folder also outlives the player that
    // writes into it.
    std::string wav = folder / "out.wav";
    MemorySource source; // outlives the stream, which is closed at the unload
    TMPEGPlayer player{CreateQtUiTimer};
};

// A frame of layer 2 or 3 at 44.1 kHz, in milliseconds.
constexpr int FrameMs = 1152 * 1000 / 44100 + 1;

TEST_F(MpegPlayer, PlaysAFileIntoAWavFile) {
    for (const char* file : {"tone.mp3", "tone.mp2", "vbr.mp3"}) {
        SCOPED_TRACE(file);
        const PcmAudio reference = DecodeReference(FixturePath(file));
        // Halved because two channels are interleaved: 88200 samples at 44100 Hz are 44100 per
        // channel, or 1000 ms.
        const int referenceMs = int(reference.samples.size() / 2 * 1000 / reference.rate);
        player.SetStreamName(FixturePath(file));
        player.Open();
        EXPECT_EQ(player.GetPlayerMode(), 1);
        EXPECT_EQ(player.TotalLength(), referenceMs);
        player.Play();
        // Stops here on a timeout, since the WAV file would still be incomplete.
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(player.GetCurrentPos(), player.TotalLength());
        EXPECT_EQ(ReadWav(wav).samples, reference.samples);
        player.Close();
    }
}

TEST_F(MpegPlayer, StreamFromItsEventsPlaysLikeTheFile) {
    source.bytes = ReadBytes(FixturePath("tone.mp3"));
    ServeFromMemory(player, source);
    // Play opens the stream itself; with events as the source no stream name is needed.
    player.Play();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ReadWav(wav).samples, DecodeReference(FixturePath("tone.mp3")).samples);
    // The close event is counted here, so the counters are checked afterwards.
    player.Close();
    EXPECT_EQ(source.opens, 1);
    EXPECT_EQ(source.closes, 1);
}

TEST_F(MpegPlayer, UnreadableStreamsAndFilesAreInputErrors) {
    TempFolder files;
    WriteBytes(files / "empty.mp3", "");
    WriteBytes(files / "text.mp3", "plain text, no MPEG audio in here\n");
    // "none.mp3" is not written, so a missing file must give the same error as an empty one or one
    // without audio.
    for (const std::string& file : {files / "empty.mp3", files / "text.mp3", files / "none.mp3"}) {
        player.SetStreamName(file);
        try {
            player.Open();
            ADD_FAILURE() << file << " opened";
        } catch (const TMPEGError& error) {
            EXPECT_STREQ(error.what(), "Input stream error");
            EXPECT_EQ(error.ErrorCode, 3);
        }
    }
    player.SetFromStream(true); // no stream events assigned: nothing can be read
    EXPECT_THROW(player.Open(), TMPEGError);
    EXPECT_EQ(player.LastErrorCode(), 3);
}

TEST_F(MpegPlayer, PositionTimerRunsOnTheEventLoopUntilTheEnd) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    player.SetUseTimer(true);
    player.SetTimerFreq(5);
    player.LoadDecoder(); // the timer's interval is taken here
    std::vector<int> positions;
    // Atomic because the decoder's thread reads it in beforeRead while this thread counts.
    std::atomic<int> ticks = 0;
    int ends = 0;
    player.OnPosUpdate = [&](TMPEGPlayer&, int pos, int len) {
        positions.push_back(pos);
        ++ticks;
        EXPECT_EQ(len, player.TotalLength());
    };
    player.OnPlayEnd = [&](TMPEGPlayer&) { ++ends; };
    // Playback waits for a few ticks, so the timer surely runs while it plays.
    source.bytes = ReadBytes(FixturePath("tone.mp2"));
    ServeFromMemory(player, source);
    player.Open();
    // Set after Open, so that reads made while opening do not wait for ticks that cannot come yet.
    // Play gives the first tick; the others need the event loop below.
    source.beforeRead = [&] { WaitFor([&] { return ticks >= 3; }); };
    player.Play();
    QElapsedTimer waited;
    waited.start();
    // Ticks are delivered inside processEvents, on this thread. The limit turns a missing end into
    // a failure.
    while (ends == 0 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(ends, 1);
    // Three ticks are awaited before reading goes on, and the ending one makes four. Asserted
    // because back() needs an element.
    ASSERT_GE(positions.size(), 4u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // One frame of tolerance: 1152 * 1000 / 44100 is 26, plus 1 for rounding gives 27 ms.
    EXPECT_NEAR(positions.back(), player.TotalLength(), FrameMs);
}

TEST(QtUiTimer, FiresAtItsIntervalOnlyWhileEnabledWithAnInterval) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const std::unique_ptr<UiTimer> timer = CreateQtUiTimer();
    int fired = 0;
    timer->SetHandler([&] { ++fired; });
    const auto run = [](int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        // processEvents can return after a single event, so it is repeated until the time is up.
        while (elapsed.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, ms);
        }
    };
    timer->SetEnabled(true); // interval 0
    run(30);
    // A plain QTimer with interval 0 would fire on each pass of the loop; here 0 means no ticks.
    EXPECT_EQ(fired, 0);
    // Starts the ticks by itself, as the timer is already enabled.
    timer->SetInterval(5);
    run(100);
    // Not compared with 100 / 5 = 20, because the number of ticks depends on the machine's load.
    EXPECT_GT(fired, 0);
    timer->SetEnabled(false);
    const int before = fired;
    run(30);
    EXPECT_EQ(fired, before);
}

} // namespace
