// SPDX-License-Identifier: GPL-3.0-or-later
// A timer set to a moment on one of the system's clocks that wakes a suspended computer for it,
// where the system lets this program do so; where it does not, the timer still fires at its time
// while the computer is awake. It fires on the Qt event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class WakeUpTimer {
public:
    // The wall clock, for an alarm at a time of day; the boot-time clock, which runs on through a
    // suspend and no setting of the wall clock moves, for a duration.
    enum class TClockKind : std::uint8_t { Wall, Boot };

    virtual ~WakeUpTimer() = default;
    // Fires once this reading of its clock comes, in milliseconds since the epoch for the wall
    // clock and as ClockSource::SteadyMilliseconds for the boot-time clock; a moment already
    // past fires at once. Replaces the moment set before.
    virtual void SetAt(std::int64_t milliseconds) = 0;
    // Nothing is set any more.
    virtual void Cancel() = 0;
    // The computer is woken for it.
    virtual bool Wakes() const = 0;
};

// `fired` runs when the moment comes, and for a wall-clock timer also when the wall clock is set
// while it is armed, so that its owner can check and set it again. `wake` false asks for a timer
// that never wakes the computer.
using WakeUpTimerFactory = std::function<std::unique_ptr<WakeUpTimer>(
    WakeUpTimer::TClockKind kind, bool wake, std::function<void()> fired)>;

// A timerfd on the waking clocks, or on the plain ones where this program may not wake the
// computer.
std::unique_ptr<WakeUpTimer> OpenWakeUpTimer(WakeUpTimer::TClockKind kind, bool wake,
                                             std::function<void()> fired);

// Whether the computer can be woken for the timers; when not, why, in a sentence for the user.
struct TWakeUpSupport {
    bool Wakes = false;
    std::string Reason;
};
TWakeUpSupport WakeUpSupport();
