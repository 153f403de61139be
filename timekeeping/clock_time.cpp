// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/clock_time.h"

#include "platform/clock_source.h"

#include <chrono>

namespace {

// Adds one field with the carry from the field below; a normalised input needs at most one
// correction.
std::uint16_t AddField(int a, int b, int& carry, int base) {
    int sum = a + b + carry;
    carry = sum >= base ? 1 : 0;
    // In base 60, 59 + 1 gives 0 and carries 1 into the field above.
    return std::uint16_t(sum - carry * base);
}

std::uint16_t SubField(int a, int b, int& borrow, int base) {
    // In base 60, 10 - 20 gives -10, which becomes 50 with a borrow of 1.
    int diff = a - (b + borrow);
    borrow = diff < 0 ? 1 : 0;
    return std::uint16_t(diff + borrow * base);
}

std::string TwoDigits(int value) {
    return {char('0' + value / 10 % 10), char('0' + value % 10)};
}

} // namespace

TClockTime ClockTimeOf(const TLocalTime& local) {
    // The division truncates, so 999 ms becomes 99 hundredths and never 100.
    return {std::uint16_t(local.Hour), std::uint16_t(local.Minute), std::uint16_t(local.Second),
            std::uint16_t(local.Millisecond / 10)};
}

TClockTime ClockTimeNow(const ClockSource& clock) {
    return ClockTimeOf(clock.Now());
}

TClockTime ClockTimeSteady(const ClockSource& clock) {
    return ClockTimeOfSteady(clock.SteadyMilliseconds());
}

TClockTime ClockTimeOfSteady(std::int64_t milliseconds) {
    constexpr std::int64_t kDay = 24 * 3600 * 1000;
    // The remainder of a negative count is negative, so a day is added before the second
    // remainder: -1 ms becomes 23:59:59.99. A snooze of 5 minutes from 23:58 comes out as 00:03.
    const std::int64_t ms = (milliseconds % kDay + kDay) % kDay;
    return {std::uint16_t(ms / 3'600'000), std::uint16_t(ms / 60'000 % 60),
            std::uint16_t(ms / 1000 % 60), std::uint16_t(ms % 1000 / 10)};
}

std::int64_t ClockTimeMilliseconds(TClockTime time) {
    return ((time.Hour * 60 + time.Minute) * 60 + time.Second) * std::int64_t(1000) +
           time.Hundredth * 10;
}

// Days since 1 January 1970 of the proleptic Gregorian calendar.
std::int32_t DayNumber(const TLocalTime& local) {
    // The month must be 1 to 12. Consecutive dates differ by one across month and year ends too,
    // which CheckAlarm needs to recognise a night that passed.
    const std::chrono::year_month_day date{std::chrono::year(local.Year),
                                           std::chrono::month(unsigned(local.Month)),
                                           std::chrono::day(unsigned(local.Day))};
    return std::int32_t(std::chrono::sys_days(date).time_since_epoch().count());
}

TClockTime ClockTimeAdd(TClockTime a, TClockTime b) {
    int carry = 0;
    TClockTime r;
    // The fields go from the smallest up, because each needs the carry of the one below.
    r.Hundredth = AddField(a.Hundredth, b.Hundredth, carry, 100);
    r.Second = AddField(a.Second, b.Second, carry, 60);
    r.Minute = AddField(a.Minute, b.Minute, carry, 60);
    r.Hour = AddField(a.Hour, b.Hour, carry, 24); // the carry out of the hours wraps over midnight
    return r;
}

TClockTime ClockTimeSub(TClockTime a, TClockTime b) {
    int borrow = 0;
    TClockTime r;
    r.Hundredth = SubField(a.Hundredth, b.Hundredth, borrow, 100);
    r.Second = SubField(a.Second, b.Second, borrow, 60);
    r.Minute = SubField(a.Minute, b.Minute, borrow, 60);
    // The last borrow is dropped, so a later time taken from an earlier one counts across
    // midnight: 00:01 - 23:59 is 00:02. CheckAlarm measures lateness this way.
    r.Hour = SubField(a.Hour, b.Hour, borrow, 24);
    return r;
}

// Equal times are not less, so callers negate this for "at or after". Midnight gets no special
// treatment: 00:01 is less than 23:59.
bool ClockTimeLess(TClockTime a, TClockTime b) {
    if (a.Hour != b.Hour)
        return a.Hour < b.Hour;
    if (a.Minute != b.Minute)
        return a.Minute < b.Minute;
    if (a.Second != b.Second)
        return a.Second < b.Second;
    return a.Hundredth < b.Hundredth;
}

std::string HoursMinutesText(TClockTime time) {
    return TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute);
}

std::string DurationText(TClockTime time) {
    const std::string minutesSeconds = TwoDigits(time.Minute) + ":" + TwoDigits(time.Second);
    // Zero hours are left out: 5 minutes 30 seconds reads 05:30, and an hour more reads 01:05:30.
    return time.Hour == 0 ? minutesSeconds : TwoDigits(time.Hour) + ":" + minutesSeconds;
}
