// SPDX-License-Identifier: GPL-3.0-or-later
// The stopwatch with its split. It does not count ticks: it keeps the reading of the steady
// clock it started from and measures against that clock, so it runs on across midnight and in
// every mode, and shows the time that really passed whatever the wall clock does.
#pragma once

#include "timekeeping/clock_time.h"
#include "timekeeping/modes.h"

#include <cstdint>

class ClockSource;
class TimekeepingHost;

class TStopwatch {
public:
    TStopwatch(const ClockSource& clock, TimekeepingHost& host) : clock_(clock), host_(host) {}
    TStopwatch(const TStopwatch&) = delete;
    TStopwatch& operator=(const TStopwatch&) = delete;

    // The Stopwatch mode's buttons.
    void StopwatchReadClick();   // start, stop, resume
    void StopwatchSelectClick(); // split, release, reset
    // The Stopwatch mode's share of the tick: the running time, or the split held. `now` is the
    // tick's reading of the steady clock (ClockTimeSteady).
    void DrawModeDisplay(TClockTime now);
    // The display while the stopwatch rests: the stopped time.
    void DrawIdleDisplay();
    // Whether its display changes between seconds: the running time's hundredths, the split's
    // blinking.
    bool MovesBetweenSeconds() const {
        return StopwatchState_ == swRunning || StopwatchState_ == swSplit;
    }

    std::uint8_t StopwatchState() const { return StopwatchState_; }
    TClockTime StopwatchStart() const { return StopwatchStart_; }
    TClockTime StopwatchElapsed() const { return StopwatchElapsed_; }
    TClockTime StopwatchSplit() const { return StopwatchSplit_; }

private:
    // Tests arrange states that would take many steps to reach (tests/timekeeping_peer.h).
    friend struct TimekeepingPeer;

    const ClockSource& clock_;
    TimekeepingHost& host_;

    std::uint8_t StopwatchState_ = swStopped;
    TClockTime StopwatchStart_;   // steady-clock reading the running stopwatch counts from
    TClockTime StopwatchElapsed_; // stopwatch time at the last stop
    TClockTime StopwatchSplit_;   // split time held on the display
};
