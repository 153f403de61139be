// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown timer with its editor. It does not count ticks: it keeps the reading of the
// steady clock its period started from and measures against that clock, so it runs on across
// midnight and in every mode, and runs its set length whatever the wall clock does. It does not
// draw; it tells its host what the display shows.
#pragma once

#include "timekeeping/clock_time.h"
#include "timekeeping/modes.h"

#include <cstdint>
#include <optional>
#include <string>

class ClockSource;
class TAlerts;
class TimekeepingHost;

class TCountdown {
public:
    TCountdown(const ClockSource& clock, TAlerts& alerts, TimekeepingHost& host)
        : clock_(clock), alerts_(alerts), host_(host) {}
    TCountdown(const TCountdown&) = delete;
    TCountdown& operator=(const TCountdown&) = delete;

    // The tick, with its reading of the steady clock (ClockTimeSteady): the end of the running
    // period sets off the alert.
    void CheckTimerExpiry(TClockTime now);
    // The Timer mode's share of the tick, with the same reading: the remaining time, the held
    // time or the open editor; a countdown that ran out is held at zero here.
    void DrawModeDisplay(TClockTime now);
    // The display while the countdown rests (idle): its setting.
    void DrawIdleDisplay();
    // At this reading of the steady clock: whether the display changes between seconds (the
    // hundredths of a running countdown under an hour, the editor's blinking), and whether the
    // running period ends before a second has passed.
    bool MovesBetweenSeconds(TClockTime now) const;
    bool EndsWithinASecond(TClockTime now) const;

    // The Timer mode's buttons.
    void TimerReadClick();   // start, pause, resume
    void TimerSelectClick(); // reset from paused; open, step and close the editor from idle
    void TimerUpClick();     // the selected digit up, while editing
    void TimerDownClick();   // the selected digit down, while editing

    // Settings: "Timer", "TimerWave" and "TimerReload" (once on, it stays on).
    void SetTimerSet(TClockTime time) { TimerSet_ = time; }
    void SetTimerAlert(TAlertAction action, std::string waveFile);
    void SetTimerReload() { TimerReload_ = true; }

    // The first steady-clock reading at which the tick finds the running period over, for the
    // wake-up timer; nothing while the countdown does not run.
    std::optional<std::int64_t> TimerEnd(std::int64_t steadyNow) const;
    std::uint8_t TimerState() const { return TimerState_; }
    TClockTime TimerSet() const { return TimerSet_; }
    TClockTime TimerStart() const { return TimerStart_; }
    TClockTime TimerPaused() const { return TimerPaused_; }
    TAlertAction TimerAction() const { return TimerAction_; }
    const std::string& TimerWaveFile() const { return TimerWaveFile_; }
    bool TimerReload() const { return TimerReload_; }

private:
    // The time left of the running period; it wraps round once the period is over.
    TClockTime Remaining(TClockTime now) const {
        return ClockTimeSub(TimerSet_, ClockTimeSub(now, TimerStart_));
    }

    // Tests arrange states that would take many steps to reach (tests/timekeeping_peer.h).
    friend struct TimekeepingPeer;

    const ClockSource& clock_;
    TAlerts& alerts_;
    TimekeepingHost& host_;

    std::uint8_t TimerState_ = tsIdle;
    TClockTime TimerSet_;
    TClockTime TimerStart_;             // steady-clock reading the running period counts from
    TClockTime TimerPaused_;            // remaining time while the countdown is held
    TAlertAction TimerAction_ = aaNone; // "TimerWave" of "Wave Files"
    std::string TimerWaveFile_;
    bool TimerReload_ = false; // "TimerReload" of "Common"
};
