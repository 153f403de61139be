// SPDX-License-Identifier: GPL-3.0-or-later
// Speaker tones and the three fixed speaker patterns of the alerts. A tone goes either to a tone
// service or straight to the interval timer chip and the speaker gate through I/O ports; which
// one is settled once, at start.
#pragma once

#include "audio/tone_service.h"
#include "platform/port_io.h"
#include "platform/tick_counter.h"

#include <cstdint>
#include <functional>
#include <memory>

// How this machine makes tones: exactly one of the two is set.
struct TSpeakerDevices {
    std::unique_ptr<ToneService> Tone;
    std::unique_ptr<PortIo> Ports;
};

// Prefers the PC speaker's input device, then the speaker ports where the system grants them,
// and otherwise a tone synthesised to the audio output.
TSpeakerDevices OpenSpeakerDevices();

class BleepInt {
public:
    // With a tone service every tone goes to it. Otherwise `ports` drive the speaker, timed by
    // `ticks`, and `processMessages` runs on every pass of a wait longer than a second.
    BleepInt(ToneService* tone, PortIo* ports, const TickCounter& ticks,
             std::function<void()> processMessages);

    // True when tones go to the tone service, false for the port method.
    const bool IsWindowsNT;

    // Returns when the tone is over. A frequency outside 20..5000 Hz is a silent rest. On the
    // port method a negative duration returns at once and leaves the tone sounding.
    void SpeakerTone(std::uint16_t Frequency, std::int32_t Duration);
    // Pattern 1 (countdown), 2 (gong) or 3 (alarm); any other number does nothing.
    void BeepPattern(std::uint8_t Pattern);

private:
    void SpeakerOn(std::uint16_t Divisor);
    void SpeakerOff();

    ToneService* tone_;
    PortIo* ports_;
    const TickCounter& ticks_;
    std::function<void()> processMessages_;
};
