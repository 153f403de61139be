// SPDX-License-Identifier: GPL-3.0-or-later
// The modes of the window and the byte state codes of the three clock modes. Other parts of the
// program test these codes by value and by range (an alarm state below 2, edit states 3 to 6),
// so the numbers are fixed.
#pragma once

#include "settings/settings_model.h" // TAlertAction

#include <cstdint>

enum TClockMode : std::uint8_t {
    cmAlarm = 1,
    cmStopwatch = 2,
    cmTimer = 3,
    cmCDPlayer = 4,
    cmMediaPlayer = 5,
};

// AlarmState; there is no code 2, so "below 2" means the editor is closed.
enum : std::uint8_t {
    asOff = 0,
    asArmed = 1,
    asEditHourTens = 3,
    asEditHourUnits = 4,
    asEditMinuteTens = 5,
    asEditMinuteUnits = 6,
};

// StopwatchState
enum : std::uint8_t {
    swStopped = 0,
    swRunning = 1,
    swSplit = 2,
    swSplitStopped = 3,
};

// TimerState; the edit codes equal the alarm's, and the display style that blanks the selected
// digit is the edit code minus 1.
enum : std::uint8_t {
    tsIdle = 0,
    tsRunning = 1,
    tsPaused = 2,
    tsEditHourTens = 3,
    tsEditHourUnits = 4,
    tsEditMinuteTens = 5,
    tsEditMinuteUnits = 6,
    tsRunOut = 7,
};
