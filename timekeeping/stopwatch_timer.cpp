// The stopwatch and the countdown timer. Neither counts ticks: each keeps the time of day it
// started from and measures against the clock, so both run on across midnight and in every mode.
#include "app/clock.h"
#include "settings/ini_sys.h"
#include "timekeeping/digit_editor.h"

#include <string>

void TClock::StopwatchReadClick() {
    const TClockTime now = ClockTimeNow(services_.Clock);
    switch (StopwatchState) {
    case swStopped: // resumes from the stopped time by setting the start back by it
        StopwatchStart = ClockTimeSub(now, StopwatchElapsed);
        StopwatchState = swRunning;
        break;
    case swRunning:
        StopwatchElapsed = ClockTimeSub(now, StopwatchStart);
        StopwatchState = swStopped;
        break;
    case swSplit:
        StopwatchElapsed = ClockTimeSub(now, StopwatchStart);
        StopwatchState = swSplitStopped;
        break;
    case swSplitStopped: // back to the split, with the time still running underneath
        StopwatchState = swSplit;
        break;
    }
}

void TClock::StopwatchSelectClick() {
    switch (StopwatchState) {
    case swStopped:
        StopwatchElapsed = TClockTime{};
        UpdateModeLabels();
        break;
    case swRunning:
        StopwatchSplit = ClockTimeSub(ClockTimeNow(services_.Clock), StopwatchStart);
        StopwatchState = swSplit;
        break;
    case swSplit:
        StopwatchState = swRunning;
        UpdateModeLabels();
        break;
    case swSplitStopped:
        StopwatchState = swStopped;
        UpdateModeLabels();
        break;
    }
}

void TClock::TimerReadClick() {
    const TClockTime now = ClockTimeNow(services_.Clock);
    if (TimerState == tsIdle) {
        TimerStart = now;
        TimerState = tsRunning;
    } else if (TimerState == tsRunning) {
        // Between the moment of running out and the tick that notices it nothing is left; the
        // remaining time must not wrap round to nearly 24 hours.
        const TClockTime elapsed = ClockTimeSub(now, TimerStart);
        TimerPaused =
            ClockTimeLess(TimerSet, elapsed) ? TClockTime{} : ClockTimeSub(TimerSet, elapsed);
        TimerState = tsPaused;
    } else if (TimerState == tsPaused) {
        TimerStart = ClockTimeAdd(ClockTimeSub(TimerPaused, TimerSet), now);
        TimerState = tsRunning;
    }
}

// The editor opens only from idle and closes back to idle without starting the countdown.
void TClock::TimerSelectClick() {
    switch (TimerState) {
    case tsIdle:
        TimerState = tsEditHourTens;
        break;
    case tsPaused:
        TimerState = tsIdle;
        UpdateModeLabels();
        break;
    case tsEditHourTens:
    case tsEditHourUnits:
    case tsEditMinuteTens:
    case tsEditMinuteUnits:
        if (SelectNextDigit(TimerState, TimerSet))
            break;
        TimerState = tsIdle;
        IniWriteValue("Common", "Timer", std::to_string(TimerSet.Hour),
                      std::to_string(TimerSet.Minute));
        DrawSmallDisplay(TimerSet, 0);
        break;
    default: // running or run out
        UpdateModeLabels();
        break;
    }
}

// A reloading countdown starts its next period where the last one ended, not at the tick that
// noticed the end, so the periods do not drift.
void TClock::CheckTimerExpiry(TClockTime now) {
    if (TimerState != tsRunning)
        return;
    if (!ClockTimeLess(TimerSet, ClockTimeSub(now, TimerStart)))
        return;
    if (TimerReload)
        TimerStart = ClockTimeAdd(TimerStart, TimerSet);
    else
        TimerState = tsRunOut;
    PerformAlert(TimerAction, TimerWaveFile, 1);
}
