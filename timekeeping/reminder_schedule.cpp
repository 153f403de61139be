// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/reminder_schedule.h"

#include "timekeeping/alerts.h"
#include "timekeeping/timekeeping_host.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kDayMs = 24 * 60 * kMinuteMs;

int MinuteOfDay(const TLocalTime& time) {
    return time.Hour * 60 + time.Minute;
}

std::int64_t MillisecondOfDay(const TLocalTime& time) {
    return MinuteOfDay(time) * kMinuteMs + time.Second * 1000 + time.Millisecond;
}

bool SameDay(const TLocalTime& a, const TLocalTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

} // namespace

void TReminderSchedule::Start() {
    started_ = true;
    start_ = day_ = clock_.Now();
    shownUpTo_ = MinuteOfDay(day_);
    Reschedule();
}

void TReminderSchedule::Reschedule() {
    if (started_)
        next_ = host_.NextTimedReminder(day_, shownUpTo_).value_or(kNone);
}

void TReminderSchedule::CheckReminders(TClockTime now) {
    const int minute = now.Hour * 60 + now.Minute;
    if (!started_ || (minute < next_ && minute >= shownUpTo_))
        return;
    Catch(clock_.Now());
}

// The date and the minute come from one reading, so a tick at the stroke of midnight cannot
// take the new day at the old day's last minute. A clock set back on the same day (the hour
// that repeats when summer time ends) shows nothing a second time. Slept across midnight, the
// clock first delivers what was left of the day before.
void TReminderSchedule::Catch(const TLocalTime& today) {
    const int minute = MinuteOfDay(today);
    if (!SameDay(today, day_)) {
        const std::int32_t days = DayNumber(today) - DayNumber(day_);
        if (days > 0 && next_ != kNone)
            Deliver(shownUpTo_, kNone - 1, days * kDayMs + MillisecondOfDay(today));
        day_ = today;
        shownUpTo_ = -1;
        Reschedule();
    }
    if (minute < next_)
        return;
    const int after = shownUpTo_;
    shownUpTo_ = minute;
    // The next one is known before the runner shows its window, so that a reminder due while
    // the window is open comes at its time too, from a tick nested in the window's loop.
    Reschedule();
    Deliver(after, minute, MillisecondOfDay(today));
}

// The reminders of the day after the minute `after` up to `upTo`, `now` milliseconds after the
// day's midnight: those whose minute lies further back than the late limit are missed.
void TReminderSchedule::Deliver(int after, int upTo, std::int64_t now) {
    const std::int64_t latest = now - alerts_.LateLimit(); // the earliest moment still shown
    const int missedUpTo =
        latest <= 0 ? -1 : int(std::min<std::int64_t>(upTo, (latest - 1) / kMinuteMs));
    const auto anyBetween = [this](int from, int to) {
        return from < to && host_.NextTimedReminder(day_, from).value_or(kNone) <= to;
    };
    int from = after;
    if (anyBetween(after, missedUpTo)) {
        host_.MissTimedReminders(day_, after, missedUpTo);
        from = missedUpTo;
    }
    if (anyBetween(from, upTo))
        host_.ShowTimedReminders(day_, from, upTo);
}
