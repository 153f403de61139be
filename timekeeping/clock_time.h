// SPDX-License-Identifier: GPL-3.0-or-later
// A time of day or a duration below 24 hours, to the hundredth of a second. Arithmetic wraps
// modulo 24 hours, so the difference of two times of day is the time from the second forward
// to the first, across midnight if need be.
#pragma once

#include <cstdint>
#include <string>

class ClockSource;
struct TLocalTime;

struct TClockTime {
    std::uint16_t Hour = 0;      // 0..23
    std::uint16_t Minute = 0;    // 0..59
    std::uint16_t Second = 0;    // 0..59
    std::uint16_t Hundredth = 0; // 0..99

    friend bool operator==(const TClockTime&, const TClockTime&) = default;
};

// The time of day of a reading of the wall clock.
TClockTime ClockTimeOf(const TLocalTime& local);
TClockTime ClockTimeNow(const ClockSource& clock);
// The steady clock modulo 24 hours: the difference of two readings is the time that really
// passed between them (below 24 hours), whatever the wall clock did meanwhile.
TClockTime ClockTimeSteady(const ClockSource& clock);
// The same of a reading already taken (ClockSource::SteadyMilliseconds).
TClockTime ClockTimeOfSteady(std::int64_t milliseconds);
// Milliseconds since midnight, or of a duration.
std::int64_t ClockTimeMilliseconds(TClockTime time);
// The day of a reading of the wall clock as a number: consecutive days, consecutive numbers.
std::int32_t DayNumber(const TLocalTime& local);
// Both take their operands by value, so the result may be stored into either of them.
TClockTime ClockTimeAdd(TClockTime a, TClockTime b);
TClockTime ClockTimeSub(TClockTime a, TClockTime b);
bool ClockTimeLess(TClockTime a, TClockTime b);
// "07:30": the hours and minutes, two digits each.
std::string HoursMinutesText(TClockTime time);
// A duration as the countdown shows it: minutes and seconds ("05:00") below an hour, hours,
// minutes and seconds ("01:30:00") from one hour on.
std::string DurationText(TClockTime time);
