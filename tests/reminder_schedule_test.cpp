// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/timekeeping_fixture.h"
#include "timekeeping/reminder_schedule.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using TShowing = RecordingTimekeepingHost::TShowing;

class ReminderScheduleTest : public TimekeepingTest {
protected:
    ReminderScheduleTest() { host.ReminderMinutes = {9 * 60, 10 * 60, 10 * 60 + 30}; }

    // Ticks every 300 ms from the time given (day, hours, minutes, seconds) for `seconds`.
    void TickFrom(int day, int hour, int minute, int second, int seconds) {
        clock.Set(2025, 3, day, hour, minute, second);
        for (int ms = 0; ms <= seconds * 1000; ms += 300) {
            schedule.CheckReminders(ClockTimeNow(clock));
            clock.Advance(300);
        }
    }

    TReminderSchedule schedule{clock, alerts, host};
};

TEST_F(ReminderScheduleTest, EachReminderIsShownInItsMinuteOnceADay) {
    clock.Set(2025, 3, 1, 9, 59, 30);
    schedule.Start(); // those up to 09:59 are the start's
    TickFrom(1, 9, 59, 30, 29);
    EXPECT_TRUE(host.ShownReminders.empty()) << "before its time";
    TickFrom(1, 9, 59, 59, 60);
    EXPECT_EQ(host.ShownReminders, (std::vector<TShowing>{{1, 599, 600}}));
    // Minutes later, past midnight, and at 10:00 again the next day.
    TickFrom(1, 10, 29, 50, 20);
    TickFrom(1, 23, 59, 59, 2);
    TickFrom(2, 9, 0, 0, 1);
    TickFrom(2, 10, 0, 0, 1);
    EXPECT_EQ(host.ShownReminders,
              (std::vector<TShowing>{{1, 599, 600}, {1, 600, 630}, {2, -1, 540}, {2, 540, 600}}));
}

// The hour that repeats when summer time ends shows nothing again; a clock that slept over
// reminders shows those within the late limit when it wakes, and lists the older ones as missed.
TEST_F(ReminderScheduleTest, ClockSetBackShowsNothingTwiceAndAGapIsCaughtUp) {
    clock.Set(2025, 3, 1, 8, 0, 0);
    schedule.Start();
    TickFrom(1, 10, 35, 0, 1);
    EXPECT_EQ(host.ShownReminders, (std::vector<TShowing>{{1, 624, 635}}));
    EXPECT_EQ(host.MissedReminders, (std::vector<TShowing>{{1, 480, 624}}));
    TickFrom(1, 9, 35, 0, 1);
    TickFrom(1, 10, 0, 0, 1);
    TickFrom(1, 10, 35, 0, 1);
    EXPECT_EQ(host.ShownReminders.size(), 1u);
}

// Asleep across midnight: what was left of the day before comes first, shown or missed.
TEST_F(ReminderScheduleTest, SleptAcrossMidnightTheDayBeforeComesFirst) {
    host.ReminderMinutes = {23 * 60 + 58};
    const struct {
        int WakeHour, WakeMinute;
        std::vector<TShowing> Shown, Missed;
    } cases[] = {
        {0, 3, {{1, 1380, 1439}}, {}},
        {3, 0, {}, {{1, 1380, 1439}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WakeHour);
        host.ShownReminders.clear();
        host.MissedReminders.clear();
        TReminderSchedule subject(clock, alerts, host);
        clock.Set(2025, 3, 1, 23, 0, 0);
        subject.Start();
        clock.Set(2025, 3, 2, c.WakeHour, c.WakeMinute, 0);
        subject.CheckReminders(ClockTimeNow(clock));
        EXPECT_EQ(host.ShownReminders, c.Shown);
        EXPECT_EQ(host.MissedReminders, c.Missed);
        EXPECT_EQ(subject.NextMinute(), 23 * 60 + 58) << "the new day's";
    }
}

TEST_F(ReminderScheduleTest, NothingBeforeTheStartAndAnEditedFileIsAskedAgain) {
    TickFrom(1, 9, 0, 0, 1);
    EXPECT_TRUE(host.ShownReminders.empty()) << "not started";
    clock.Set(2025, 3, 1, 9, 5, 0);
    schedule.Start();
    EXPECT_EQ(schedule.NextMinute(), 600);
    host.ReminderMinutes = {9 * 60 + 7};
    schedule.Reschedule();
    TickFrom(1, 9, 7, 0, 1);
    EXPECT_EQ(host.ShownReminders, (std::vector<TShowing>{{1, 545, 547}}));
    EXPECT_EQ(schedule.NextMinute(), TReminderSchedule::kNone);
}

} // namespace
