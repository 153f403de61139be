// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the services behind the alerts: a tone service and a wave player that record
// what they are asked for, a tick counter that moves only when waited on, and a shut-down that
// only counts.
#pragma once

#include "audio/tone_service.h"
#include "audio/wave_player.h"
#include "platform/system_shutdown.h"
#include "platform/tick_counter.h"

#include <cstdint>
#include <string>
#include <vector>

struct TToneCall {
    std::uint16_t Frequency;
    std::int32_t Duration;
    friend bool operator==(const TToneCall&, const TToneCall&) = default;
};

class RecordingToneService final : public ToneService {
public:
    void Tone(std::uint16_t frequency, std::int32_t duration) override {
        Calls.push_back({frequency, duration});
        CallsOutsideSequence += OpenSequences == 0;
    }
    void BeginTones() override { ++OpenSequences; }
    void EndTones() override { --OpenSequences; }
    std::vector<TToneCall> Calls;
    int OpenSequences = 0;
    int CallsOutsideSequence = 0;
};

// Each pause of a wait loop is one millisecond.
class FakeTicks final : public TickCounter {
public:
    explicit FakeTicks(std::uint32_t start = 0) : Now(start) {}
    std::uint32_t Milliseconds() const override { return Now; }
    void Pause() const override { ++Now; }
    mutable std::uint32_t Now;
};

class RecordingWavePlayer final : public WavePlayer {
public:
    void PlayNoStop(const std::string& fileName) override { Played.push_back(fileName); }
    bool IsPlaying() const override { return false; }
    void Stop() override { ++Stops; }
    std::vector<std::string> Played;
    int Stops = 0;
};

class CountingShutdown final : public SystemShutdown {
public:
    explicit CountingShutdown(bool accept = true) : Accept(accept) {}
    bool RequestPowerOff() override {
        ++Requests;
        return Accept;
    }
    bool Accept;
    int Requests = 0;
};
