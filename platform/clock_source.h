// SPDX-License-Identifier: GPL-3.0-or-later
// The local wall clock and a steady clock beside it, behind an interface so that tests can set
// the time.
#pragma once

#include <cstdint>
#include <ctime>

struct TLocalTime {
    int Year;
    int Month;     // 1..12
    int Day;       // 1..31
    int DayOfWeek; // 1 Sunday .. 7 Saturday
    int Hour;      // 0..23
    int Minute;
    int Second;
    int Millisecond;
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual TLocalTime Now() const = 0;
    // Milliseconds from an arbitrary start on a clock that only runs forward, through a suspend
    // too, and that no change of the wall clock moves (daylight saving, a setting by hand, a
    // time synchronisation): what elapsed time is measured with.
    virtual std::int64_t SteadyMilliseconds() const = 0;
    // Milliseconds since the epoch at which the wall clock shows this local date and time (the
    // weekday is not looked at). A day past the month's end is taken from the next month, and a
    // time that a change to summer time skips is taken forward by the change.
    virtual std::int64_t EpochMilliseconds(const TLocalTime& local) const = 0;
};

// The C library's broken-down time of a reading (tm_wday, tm_yday and tm_isdst left 0).
tm BrokenDownTime(const TLocalTime& local);

// The system's local time (clock_gettime and localtime_r) and its boot-time clock.
const ClockSource& SystemClock();
