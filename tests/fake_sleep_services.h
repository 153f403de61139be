// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the computer's sleep: wake-up timers that record the moment they are set to and
// fire when a test says so, and a sleep service that records whether the computer is kept awake.
#pragma once

#include "platform/system_sleep.h"
#include "platform/wake_up_timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RecordingSleep final : public SystemSleep {
public:
    void KeepAwake(bool on) override { Awake.push_back(on); }
    std::vector<bool> Awake; // each change asked for
};

class FakeWakeUpTimer final : public WakeUpTimer {
public:
    FakeWakeUpTimer(TClockKind kind, bool wake, std::function<void()> fired,
                    std::vector<FakeWakeUpTimer*>& alive)
        : Kind(kind), Waking(wake), Fired(std::move(fired)), alive_(alive) {
        alive_.push_back(this);
    }
    ~FakeWakeUpTimer() override { std::erase(alive_, this); }
    FakeWakeUpTimer(const FakeWakeUpTimer&) = delete;
    FakeWakeUpTimer& operator=(const FakeWakeUpTimer&) = delete;
    void SetAt(std::int64_t milliseconds) override { At = milliseconds; }
    void Cancel() override { At.reset(); }
    bool Wakes() const override { return Waking; }

    TClockKind Kind;
    bool Waking;
    std::function<void()> Fired;
    std::optional<std::int64_t> At; // the moment set; none while cancelled

private:
    std::vector<FakeWakeUpTimer*>& alive_;
};

// Makes fake timers and keeps track of those alive, in the order they were made.
class FakeWakeUpTimers {
public:
    WakeUpTimerFactory Factory() {
        return [this](WakeUpTimer::TClockKind kind, bool wake, std::function<void()> fired) {
            return std::make_unique<FakeWakeUpTimer>(kind, wake, std::move(fired), Alive);
        };
    }
    std::vector<FakeWakeUpTimer*> Alive;
};
