// SPDX-License-Identifier: GPL-3.0-or-later
// A wall clock and a steady clock that tests set and advance by hand.
#pragma once

#include "platform/clock_source.h"

#include <ctime>

class FakeClock final : public ClockSource {
public:
    // Local date and time; the weekday is derived. The steady clock is set to the same
    // milliseconds, so that its time of day is the wall clock's as long as the test only sets
    // and advances the time.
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
        steadyMs_ = (long long)seconds_ * 1000 + ms;
    }
    // Time passes: both clocks move on.
    void Advance(long long ms) {
        ShiftWallClock(ms);
        steadyMs_ += ms;
    }
    // The wall clock is changed (daylight saving, by hand, a time synchronisation) while no time
    // passes: the steady clock stays.
    void ShiftWallClock(long long ms) {
        long long total = (long long)seconds_ * 1000 + ms_ + ms;
        seconds_ = time_t(total / 1000);
        ms_ = int(total % 1000);
    }
    TLocalTime Now() const override {
        tm t{};
        gmtime_r(&seconds_, &t);
        return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday + 1,
                t.tm_hour,        t.tm_min,     t.tm_sec,  ms_};
    }
    std::int64_t SteadyMilliseconds() const override { return steadyMs_; }
    // The wall clock's zone is UTC.
    std::int64_t EpochMilliseconds(const TLocalTime& local) const override {
        tm t = BrokenDownTime(local);
        return std::int64_t(timegm(&t)) * 1000 + local.Millisecond;
    }

private:
    time_t seconds_ = 0;
    int ms_ = 0;
    long long steadyMs_ = 0;
};
