// The four clock buttons, shared by the Alarm, Stopwatch and Timer modes.
#include "app/clock.h"
#include "timekeeping/digit_editor.h"

// Up and down change a digit only while an editor is open; they never draw, the next tick shows
// the new value.
void TClock::downbuttonClick() {
    if (CurrentMode == cmAlarm)
        StepEditedDigit(AlarmTime, AlarmState, false);
    else if (CurrentMode == cmTimer)
        StepEditedDigit(TimerSet, TimerState, false);
}

void TClock::upbuttonClick() {
    if (CurrentMode == cmAlarm)
        StepEditedDigit(AlarmTime, AlarmState, true);
    else if (CurrentMode == cmTimer)
        StepEditedDigit(TimerSet, TimerState, true);
}

void TClock::selectbuttonClick() {
    if (CurrentMode == cmAlarm)
        AlarmSelectClick();
    else if (CurrentMode == cmStopwatch)
        StopwatchSelectClick();
    else if (CurrentMode == cmTimer)
        TimerSelectClick();
}

void TClock::readbuttonClick() {
    if (CurrentMode == cmAlarm)
        AlarmReadClick();
    else if (CurrentMode == cmStopwatch)
        StopwatchReadClick();
    else if (CurrentMode == cmTimer)
        TimerReadClick();
}
