// SPDX-License-Identifier: GPL-3.0-or-later
// The digit editor shared by the alarm and the countdown: the four digits of a time's hours and
// minutes, selected by the edit codes 3 (tens of hours) to 6 (units of minutes) of both editors.
#pragma once

#include "timekeeping/clock_time.h"

#include <cstdint>

// Up or down on the selected digit. Each digit cycles within its range and the others stay as
// they are: tens of hours 0..2, units of hours 0..9 (0..3 when the tens are 2), tens of minutes
// 0..5, units of minutes 0..9. Other codes change nothing.
void StepEditedDigit(TClockTime& value, std::uint8_t editCode, bool up);

// Select in an open editor: moves to the next digit and returns true, or returns false when the
// units of minutes were selected, for the caller to close the editor. Leaving the tens of hours
// brings hours of 24 to 29 down to 23.
bool SelectNextDigit(std::uint8_t& editCode, TClockTime& value);
