// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fake_alert_services.h"
#include "timekeeping/bleep_int.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<TToneCall>;

// Keeps the speaker gate register, logs every access as "in61", "out43=b6" and so on, and notes
// the tick counts at which the gate was switched off.
class RecordingPort final : public PortIo {
public:
    // The default gate has its two low bits clear and other bits set, so the log shows whether
    // those survive: switching on must write 33 and switching off 30, not 03 and 00.
    explicit RecordingPort(const FakeTicks& ticks, std::uint8_t gate = 0x30)
        : Gate(gate), ticks_(ticks) {}

    std::uint8_t In(std::uint16_t port) override {
        Log.push_back(Name("in", port));
        // Only the gate register reads back what was written; any other port reads as 0.
        return port == 0x61 ? Gate : 0;
    }
    void Out(std::uint16_t port, std::uint8_t value) override {
        char text[8];
        std::snprintf(text, sizeof text, "=%02x", value);
        Log.push_back(Name("out", port) + text);
        if (port != 0x61)
            return;
        Gate = value;
        // The speaker is off only with both low bits clear. A rest writes such a value too, so the
        // end of a rest is noted just like the end of a tone.
        if ((value & 3) == 0)
            OffTimes.push_back(ticks_.Milliseconds());
    }

    std::uint8_t Gate;
    std::vector<std::string> Log;
    std::vector<std::uint32_t> OffTimes;

private:
    static std::string Name(const char* direction, std::uint16_t port) {
        char text[12];
        std::snprintf(text, sizeof text, "%s%02x", direction, port);
        return text;
    }
    const FakeTicks& ticks_;
};

TEST(BleepIntToneService, PatternsAreTheirStepsUnchanged) {
    const struct {
        int Pattern;
        Steps Expected;
    } cases[] = {
        {1, {{900, 500}, {1, 100}, {1000, 500}, {1, 100}}},
        {2, {{3000, 100}}},
        {3,
         {{1000, 500},
          {1, 100},
          {1000, 500},
          {1, 100},
          {1000, 500},
          {1, 100},
          {1000, 500},
          {1, 100}}},
        {0, {}},
        {4, {}},
        {255, {}},
    };
    for (const auto& c : cases) {
        RecordingToneService tone;
        FakeTicks ticks;
        // A tone service without a port makes IsWindowsNT true, and the steps go to the service;
        // the port tests below pass the two the other way round.
        BleepInt bleep(&tone, nullptr, ticks, [] {});
        EXPECT_TRUE(bleep.IsWindowsNT);
        bleep.BeepPattern(std::uint8_t(c.Pattern));
        EXPECT_EQ(tone.Calls, c.Expected) << "pattern " << c.Pattern;
        // The steps of a pattern are one sequence, which keeps a tone device open.
        EXPECT_EQ(tone.CallsOutsideSequence, 0) << "pattern " << c.Pattern;
        EXPECT_EQ(tone.OpenSequences, 0) << "pattern " << c.Pattern;
    }
}

// The tone service gets 19 Hz and 5001 Hz as they are, whereas the port path turns the same
// frequencies into silence.
TEST(BleepIntToneService, SpeakerTonePassesOutOfRangeFrequenciesOn) {
    RecordingToneService tone;
    FakeTicks ticks;
    BleepInt bleep(&tone, nullptr, ticks, [] {});
    bleep.SpeakerTone(19, 200);
    bleep.SpeakerTone(5001, 2000);
    EXPECT_EQ(tone.Calls, (Steps{{19, 200}, {5001, 2000}}));
}

class BleepIntPorts : public ::testing::Test {
protected:
    FakeTicks ticks;
    RecordingPort port{ticks};
    int messagePasses = 0;
    // Members are initialised in the order of declaration, so ticks and port must stay above
    // bleep, which uses both.
    BleepInt bleep{nullptr, &port, ticks, [this] { ++messagePasses; }};
};

TEST_F(BleepIntPorts, ToneProgramsDivisorLowByteFirstThenSwitchesOffAfterItsLength) {
    // The divisor is the timer's clock of about 1193180 Hz divided by the frequency and cut to a
    // whole number: 5000 Hz gives 238.6, so 238. For 20 Hz it is 59659, or E90B in hex, sent as 0b
    // and then e9.
    const struct {
        std::uint16_t Frequency;
        const char* Low;
        const char* High;
    } cases[] = {
        {20, "out42=0b", "out42=e9"},   // 59659
        {1000, "out42=a9", "out42=04"}, // 1193
        {5000, "out42=ee", "out42=00"}, // 238
    };
    for (const auto& c : cases) {
        port.Log.clear();
        port.OffTimes.clear();
        // The fake clock runs on from case to case, so each length is measured from its own start.
        const std::uint32_t start = ticks.Now;
        bleep.SpeakerTone(c.Frequency, 200);
        const std::vector<std::string> expected = {"in61", "out61=33", "out43=b6", c.Low,
                                                   c.High, "in61",     "out61=30"};
        EXPECT_EQ(port.Log, expected) << c.Frequency << " Hz";
        EXPECT_EQ(port.OffTimes, std::vector<std::uint32_t>{start + 200});
    }
}

TEST_F(BleepIntPorts, FrequencyOutsideTheRangeIsASilentRestOfTheSameLength) {
    for (std::uint16_t frequency : {0, 1, 19, 5001, 65535}) {
        port.Log.clear();
        port.OffTimes.clear();
        const std::uint32_t start = ticks.Now;
        bleep.SpeakerTone(frequency, 200);
        // A rest never touches the timer ports: it only writes the gate with both low bits clear,
        // once its length has passed.
        EXPECT_EQ(port.Log, (std::vector<std::string>{"in61", "out61=30"})) << frequency;
        EXPECT_EQ(port.OffTimes, std::vector<std::uint32_t>{start + 200}) << frequency;
    }
}

TEST_F(BleepIntPorts, SoundingSpeakerIsOnlyRetuned) {
    bleep.SpeakerTone(1000, -1); // leaves the tone sounding
    EXPECT_EQ(ticks.Now, 0u);
    EXPECT_EQ(port.Gate, 0x33);
    port.Log.clear();
    // The gate is already open, so neither the control word b6 nor a gate write comes first; the
    // new divisor alone changes the pitch.
    bleep.SpeakerTone(5000, 100);
    EXPECT_EQ(port.Log,
              (std::vector<std::string>{"in61", "out42=ee", "out42=00", "in61", "out61=30"}));
}

TEST(BleepIntPortGate, ControlWordOnlyWhenBothGateBitsWereClear) {
    // One set bit is enough to skip the control word. At the end both bits are cleared, whichever
    // was set before.
    for (std::uint8_t gate : {0x01, 0x02, 0x03}) {
        FakeTicks ticks;
        RecordingPort port(ticks, gate);
        BleepInt bleep(nullptr, &port, ticks, [] {});
        EXPECT_FALSE(bleep.IsWindowsNT);
        bleep.SpeakerTone(1000, 10);
        EXPECT_EQ(port.Log,
                  (std::vector<std::string>{"in61", "out42=a9", "out42=04", "in61", "out61=00"}))
            << int(gate);
    }
}

TEST_F(BleepIntPorts, OnlyWaitsLongerThanASecondProcessMessages) {
    bleep.SpeakerTone(1000, 1000);
    EXPECT_EQ(messagePasses, 0);
    EXPECT_EQ(ticks.Now, 1000u);
    bleep.SpeakerTone(1000, 1001);
    // A wait of 1001 ms makes one message pass for each millisecond, while one of exactly 1000 ms
    // makes none.
    EXPECT_EQ(messagePasses, 1001);
    EXPECT_EQ(ticks.Now, 2001u);
}

TEST(BleepIntPortWait, WaitSpansAWrapOfTheTickCount) {
    // The count starts 256 ms before it wraps, so a 500 ms tone ends at 244. A wait that compared
    // the count with a wrapped end time would stop at once; elapsed time has to be an unsigned
    // difference.
    FakeTicks ticks(0xFFFFFF00);
    RecordingPort port(ticks);
    BleepInt bleep(nullptr, &port, ticks, [] {});
    bleep.SpeakerTone(1000, 500);
    EXPECT_EQ(port.OffTimes, std::vector<std::uint32_t>{0xFFFFFF00u + 500u});
}

TEST_F(BleepIntPorts, AlarmPatternIsFourTonesWithRestsOverTwoPointFourSeconds) {
    bleep.BeepPattern(3);
    // Each 500 ms tone and each 100 ms rest ends with an off time, which makes eight entries for
    // four tones.
    EXPECT_EQ(port.OffTimes,
              (std::vector<std::uint32_t>{500, 600, 1100, 1200, 1700, 1800, 2300, 2400}));
    EXPECT_EQ(std::count(port.Log.begin(), port.Log.end(), "out42=a9"), 4);
    EXPECT_EQ(port.Gate & 3, 0);
    // The limit of a second applies to each step, not to the whole pattern of 2.4 seconds.
    EXPECT_EQ(messagePasses, 0);
}

} // namespace
