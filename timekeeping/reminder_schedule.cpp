// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/reminder_schedule.h"

#include "timekeeping/timekeeping_host.h"

namespace {

int MinuteOfDay(const TLocalTime& time) {
    return time.Hour * 60 + time.Minute;
}

bool SameDay(const TLocalTime& a, const TLocalTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

} // namespace

void TReminderSchedule::Start() {
    started_ = true;
    day_ = clock_.Now();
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
// that repeats when summer time ends) shows nothing a second time.
void TReminderSchedule::Catch(const TLocalTime& today) {
    const int minute = MinuteOfDay(today);
    if (!SameDay(today, day_)) {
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
    host_.ShowTimedReminders(day_, after, minute);
}
