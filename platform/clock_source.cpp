// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock_source.h"

#include <ctime>

namespace {

// Holds no state, so one constant instance can serve all callers.
class SystemClockSource final : public ClockSource {
public:
    TLocalTime Now() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local{};
        localtime_r(&ts.tv_sec, &local);
        // The C library counts years from 1900 and months and weekdays from 0: 124, 0 and 0 become
        // 2024, January and Sunday.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday + 1,
                local.tm_hour,        local.tm_min,     local.tm_sec,  int(ts.tv_nsec / 1000000)};
    }
    std::int64_t SteadyMilliseconds() const override {
        timespec ts{};
        // On Linux CLOCK_MONOTONIC would stand still during a suspend; this clock counts it.
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    std::int64_t EpochMilliseconds(const TLocalTime& local) const override {
        tm fields = BrokenDownTime(local);
        fields.tm_isdst = -1; // summer time or not, as the zone has it on that day
        // mktime works in whole seconds, so the milliseconds are added afterwards.
        return std::int64_t(mktime(&fields)) * 1000 + local.Millisecond;
    }
};

} // namespace

// Undoes the year and month offsets applied in Now.
tm BrokenDownTime(const TLocalTime& local) {
    tm fields{};
    fields.tm_year = local.Year - 1900;
    fields.tm_mon = local.Month - 1;
    fields.tm_mday = local.Day;
    fields.tm_hour = local.Hour;
    fields.tm_min = local.Minute;
    fields.tm_sec = local.Second;
    return fields;
}

const ClockSource& SystemClock() {
    // Built on first use and kept until the program exits.
    static const SystemClockSource clock;
    return clock;
}
