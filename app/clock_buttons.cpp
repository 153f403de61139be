// SPDX-License-Identifier: GPL-3.0-or-later
// The four clock buttons, shared by the Alarm, Stopwatch and Timer modes: each goes to the
// current mode's component.
#include "app/clock.h"

void TClock::downbuttonClick() {
    if (CurrentMode == cmAlarm)
        alarm_.AlarmDownClick();
    else if (CurrentMode == cmTimer)
        countdown_.TimerDownClick();
}

void TClock::upbuttonClick() {
    if (CurrentMode == cmAlarm)
        alarm_.AlarmUpClick();
    else if (CurrentMode == cmTimer)
        countdown_.TimerUpClick();
}

void TClock::selectbuttonClick() {
    if (CurrentMode == cmAlarm)
        alarm_.AlarmSelectClick();
    else if (CurrentMode == cmStopwatch)
        stopwatch_.StopwatchSelectClick();
    else if (CurrentMode == cmTimer)
        countdown_.TimerSelectClick();
}

void TClock::readbuttonClick() {
    if (CurrentMode == cmAlarm)
        alarm_.AlarmReadClick();
    else if (CurrentMode == cmStopwatch)
        stopwatch_.StopwatchReadClick();
    else if (CurrentMode == cmTimer)
        countdown_.TimerReadClick();
}
