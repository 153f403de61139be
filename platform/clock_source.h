// The local wall clock, behind an interface so that tests can set the time.
#pragma once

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
};

// The system's local time (clock_gettime and localtime_r).
const ClockSource& SystemClock();
