// A wall clock that tests set and advance by hand.
#pragma once

#include "platform/clock_source.h"

#include <ctime>

class FakeClock final : public ClockSource {
public:
    // Local date and time; the weekday is derived.
    void Set(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
        tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        seconds_ = timegm(&t);
        ms_ = ms;
    }
    void Advance(long long ms) {
        long long total = ms_ + ms;
        seconds_ += time_t(total / 1000);
        ms_ = int(total % 1000);
    }
    TLocalTime Now() const override {
        tm t{};
        gmtime_r(&seconds_, &t);
        return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday + 1,
                t.tm_hour,        t.tm_min,     t.tm_sec,  ms_};
    }

private:
    time_t seconds_ = 0;
    int ms_ = 0;
};
