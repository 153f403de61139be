// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders that have a time of day: the events runner shows each when its minute comes,
// once a day. The schedule keeps only the minute of the next one and how far the day has been
// shown; the runner reads the reminders file, so a tick that shows nothing costs two compares.
// Reminders found later than the alerts' late limit (the computer slept through them) are only
// listed as missed.
#pragma once

#include "platform/clock_source.h"
#include "timekeeping/clock_time.h"

#include <cstdint>

class TAlerts;
class TimekeepingHost;

class TReminderSchedule {
public:
    TReminderSchedule(const ClockSource& clock, const TAlerts& alerts, TimekeepingHost& host)
        : clock_(clock), alerts_(alerts), host_(host) {}
    TReminderSchedule(const TReminderSchedule&) = delete;
    TReminderSchedule& operator=(const TReminderSchedule&) = delete;

    // From now on: the reminders up to this minute are the start's to list.
    void Start();
    bool Started() const { return started_; }
    // The clock's reading when it started.
    const TLocalTime& StartTime() const { return start_; }
    // The reminders file may have changed: asks again for the next one.
    void Reschedule();
    // The tick: shows the reminders whose minute has come since the last time.
    void CheckReminders(TClockTime now);

    static constexpr int kNone = 24 * 60; // no reminder left today

    int ShownUpTo() const { return shownUpTo_; }
    int NextMinute() const { return next_; }

private:
    void Catch(const TLocalTime& today);
    void Deliver(int after, int upTo, std::int64_t now);

    const ClockSource& clock_;
    const TAlerts& alerts_;
    TimekeepingHost& host_;
    bool started_ = false;
    TLocalTime start_{};
    TLocalTime day_{};   // the day being shown
    int shownUpTo_ = -1; // minute of the day up to which its reminders were shown; -1 none
    int next_ = kNone;   // minute of the day's next reminder
};
