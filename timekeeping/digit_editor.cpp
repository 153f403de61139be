// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/digit_editor.h"

#include "timekeeping/modes.h"

#include <algorithm>
#include <cassert>

namespace {

// One decimal digit stepped within 0..top, wrapping at both ends.
std::uint16_t CycleDigit(std::uint16_t digit, std::uint16_t top, bool up) {
    digit = std::min(digit, top); // only a damaged settings value lies above
    if (up)
        return digit == top ? 0 : std::uint16_t(digit + 1);
    return digit == 0 ? top : std::uint16_t(digit - 1);
}

} // namespace

void StepEditedDigit(TClockTime& value, std::uint8_t editCode, bool up) {
    std::uint16_t& field = editCode <= asEditHourUnits ? value.Hour : value.Minute;
    const std::uint16_t tens = field / 10;
    const std::uint16_t units = field % 10;
    switch (editCode) {
    case asEditHourTens:
        // The units stay, so 19 stepped up gives 29 for the moment; SelectNextDigit brings it down
        // to 23 on leaving this digit.
        field = std::uint16_t(CycleDigit(tens, 2, up) * 10 + units);
        break;
    case asEditHourUnits:
        // With tens of 2 the units wrap after 3, so 23 steps up to 20 and 20 down to 23.
        field = std::uint16_t(tens * 10 + CycleDigit(units, tens >= 2 ? 3 : 9, up));
        break;
    case asEditMinuteTens:
        field = std::uint16_t(CycleDigit(tens, 5, up) * 10 + units);
        break;
    case asEditMinuteUnits:
        field = std::uint16_t(tens * 10 + CycleDigit(units, 9, up));
        break;
    default:
        break;
    }
}

bool SelectNextDigit(std::uint8_t& editCode, TClockTime& value) {
    assert(editCode >= asEditHourTens && editCode <= asEditMinuteUnits);
    // The code stays unchanged; the caller sets its own closed state, as TCountdown does with
    // tsIdle.
    if (editCode == asEditMinuteUnits)
        return false;
    if (editCode == asEditHourTens && value.Hour > 23)
        value.Hour = 23;
    // The edit codes are consecutive, 3 to 6, so adding one selects the digit to the right.
    ++editCode;
    return true;
}
