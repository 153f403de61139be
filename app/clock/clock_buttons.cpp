// SPDX-License-Identifier: GPL-3.0-or-later
// The four clock buttons, shared by the Alarm, Stopwatch and Timer modes: each goes to the
// current mode's component.
#include "app/clock/clock.h"

void TClock::downbuttonClick() {
    if (CurrentMode_ == cmAlarm)
        alarm_.AlarmDownClick();
    else if (CurrentMode_ == cmTimer)
        countdown_.TimerDownClick();
}

void TClock::upbuttonClick() {
    if (CurrentMode_ == cmAlarm)
        alarm_.AlarmUpClick();
    else if (CurrentMode_ == cmTimer)
        countdown_.TimerUpClick();
}

void TClock::selectbuttonClick() {
    if (CurrentMode_ == cmAlarm)
        alarm_.AlarmSelectClick();
    else if (CurrentMode_ == cmStopwatch)
        stopwatch_.StopwatchSelectClick();
    else if (CurrentMode_ == cmTimer)
        countdown_.TimerSelectClick();
    SetWakeUpTimers();
}

void TClock::readbuttonClick() {
    if (CurrentMode_ == cmAlarm)
        alarm_.AlarmReadClick();
    else if (CurrentMode_ == cmStopwatch)
        stopwatch_.StopwatchReadClick();
    else if (CurrentMode_ == cmTimer)
        countdown_.TimerReadClick();
    SetWakeUpTimers();
}
