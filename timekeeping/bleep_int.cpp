// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/bleep_int.h"

#include <cassert>
#include <span>
#include <utility>

namespace {

constexpr std::uint32_t TimerClock = 1193181; // Hz, the interval timer's input
constexpr std::uint16_t MinFrequency = 20;
constexpr std::uint16_t MaxFrequency = 5000;
constexpr std::uint16_t GatePort = 0x61; // bit 0 timer gate, bit 1 speaker data
constexpr std::uint16_t ControlPort = 0x43;
constexpr std::uint16_t Channel2Port = 0x42;
constexpr std::uint8_t GateBits = 0x03;
constexpr std::uint8_t Channel2SquareWave = 0xB6; // channel 2, low then high byte, mode 3, binary

struct TToneStep {
    std::uint16_t Frequency; // 1 is a rest
    std::int32_t Duration;   // milliseconds
};

constexpr TToneStep CountdownPattern[] = {{900, 500}, {1, 100}, {1000, 500}, {1, 100}};
constexpr TToneStep GongPattern[] = {{3000, 100}};
constexpr TToneStep AlarmPattern[] = {{1000, 500}, {1, 100}, {1000, 500}, {1, 100},
                                      {1000, 500}, {1, 100}, {1000, 500}, {1, 100}};

std::span<const TToneStep> PatternSteps(std::uint8_t pattern) {
    switch (pattern) {
    case 1:
        return CountdownPattern;
    case 2:
        return GongPattern;
    case 3:
        return AlarmPattern;
    default:
        return {};
    }
}

} // namespace

TSpeakerDevices OpenSpeakerDevices() {
    TSpeakerDevices devices;
    devices.Tone = OpenPcSpeakerTone();
    if (!devices.Tone)
        devices.Ports = OpenSpeakerPorts();
    if (!devices.Tone && !devices.Ports)
        devices.Tone = OpenSynthTone();
    return devices;
}

BleepInt::BleepInt(ToneService* tone, PortIo* ports, const TickCounter& ticks,
                   std::function<void()> processMessages)
    : IsWindowsNT(tone != nullptr), tone_(tone), ports_(ports), ticks_(ticks),
      processMessages_(std::move(processMessages)) {
    assert(tone || ports);
}

void BleepInt::SpeakerTone(std::uint16_t Frequency, std::int32_t Duration) {
    if (IsWindowsNT) {
        tone_->Tone(Frequency, Duration);
        return;
    }
    if (Frequency >= MinFrequency && Frequency <= MaxFrequency)
        SpeakerOn(std::uint16_t(TimerClock / Frequency));
    if (Duration < 0)
        return;
    // Unsigned difference, so the wait is right across a wrap of the tick count.
    const std::uint32_t start = ticks_.Milliseconds();
    while (ticks_.Milliseconds() - start < std::uint32_t(Duration)) {
        if (Duration > 1000)
            processMessages_();
        ticks_.Pause();
    }
    SpeakerOff();
}

void BleepInt::BeepPattern(std::uint8_t Pattern) {
    const ToneSequence sequence(tone_); // one open device for all the steps
    for (const TToneStep& step : PatternSteps(Pattern))
        SpeakerTone(step.Frequency, step.Duration);
}

// A tone already sounding is only retuned: the control word goes out only when the speaker
// was off.
void BleepInt::SpeakerOn(std::uint16_t Divisor) {
    const std::uint8_t gate = ports_->In(GatePort);
    if ((gate & GateBits) == 0) {
        ports_->Out(GatePort, gate | GateBits);
        ports_->Out(ControlPort, Channel2SquareWave);
    }
    ports_->Out(Channel2Port, std::uint8_t(Divisor & 0xFF));
    ports_->Out(Channel2Port, std::uint8_t(Divisor >> 8));
}

void BleepInt::SpeakerOff() {
    ports_->Out(GatePort, std::uint8_t(ports_->In(GatePort) & ~GateBits));
}
