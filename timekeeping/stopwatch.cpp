// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/stopwatch.h"

#include "timekeeping/timekeeping_host.h"

void TStopwatch::StopwatchReadClick() {
    const TClockTime now = ClockTimeSteady(clock_);
    switch (StopwatchState_) {
    case swStopped: // resumes from the stopped time by setting the start back by it
        StopwatchStart_ = ClockTimeSub(now, StopwatchElapsed_);
        StopwatchState_ = swRunning;
        break;
    case swRunning:
        StopwatchElapsed_ = ClockTimeSub(now, StopwatchStart_);
        StopwatchState_ = swStopped;
        break;
    case swSplit:
        StopwatchElapsed_ = ClockTimeSub(now, StopwatchStart_);
        StopwatchState_ = swSplitStopped;
        break;
    case swSplitStopped: // back to the split, with the time still running underneath
        StopwatchState_ = swSplit;
        break;
    }
}

void TStopwatch::StopwatchSelectClick() {
    switch (StopwatchState_) {
    case swStopped:
        StopwatchElapsed_ = TClockTime{};
        host_.UpdateModeLabels();
        break;
    case swRunning:
        StopwatchSplit_ = ClockTimeSub(ClockTimeSteady(clock_), StopwatchStart_);
        StopwatchState_ = swSplit;
        break;
    case swSplit:
        StopwatchState_ = swRunning;
        host_.UpdateModeLabels();
        break;
    case swSplitStopped:
        StopwatchState_ = swStopped;
        host_.UpdateModeLabels();
        break;
    }
}

// A held split blinks its separators while the time runs on underneath.
void TStopwatch::DrawModeDisplay(TClockTime now) {
    if (StopwatchState_ == swRunning)
        host_.DrawSmallDisplay(ClockTimeSub(now, StopwatchStart_), 0);
    else if (StopwatchState_ == swSplit)
        host_.DrawSmallDisplay(StopwatchSplit_, now.Hundredth < 50 ? 1 : 10);
    else if (StopwatchState_ == swSplitStopped)
        host_.DrawSmallDisplay(StopwatchSplit_, 0);
}

void TStopwatch::DrawIdleDisplay() {
    if (StopwatchState_ == swStopped)
        host_.DrawSmallDisplay(StopwatchElapsed_, 0);
}
