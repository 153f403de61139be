// SPDX-License-Identifier: GPL-3.0-or-later
// Alerts the computer slept through: each sounds when found at most the late limit after its
// time, and is otherwise listed in one notice of the missed ones, with its time.
#include "settings/ini_sys.h"
#include "tests/timekeeping_fixture.h"
#include "tests/working_folder.h"
#include "timekeeping/alarm.h"
#include "timekeeping/countdown.h"
#include "timekeeping/reminder_schedule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TClockTime At(int hour, int minute, int second = 0, int hundredth = 0) {
    return {std::uint16_t(hour), std::uint16_t(minute), std::uint16_t(second),
            std::uint16_t(hundredth)};
}

// Seven o'clock plus this many seconds, as a time of day.
TClockTime SevenPlus(int seconds) {
    return ClockTimeAdd(At(7, 0), ClockTimeOfSteady(std::int64_t(seconds) * 1000));
}

class MissedAlertsTest : public TimekeepingTest {
protected:
    MissedAlertsTest() { IniSetFileName("clock.ini"); }

    WorkingFolder folder;
};

constexpr std::int32_t kDay = 20148; // 2025-03-01, the fixture's day

// Every kind of alert falls due at 07:00 and is found `Late` seconds after that, the computer
// having slept meanwhile: it sounds, or it is missed.
TEST_F(MissedAlertsTest, AnAlertSoundsOnlyWithinTheLateLimit) {
    enum class Kind { Alarm, Countdown, Reminder };
    const struct {
        int Late;         // seconds
        int LimitMinutes; // "MissedAlertMinutes"
        bool Sounds;
    } cases[] = {
        {0, 10, true},           {59, 10, true},           {3 * 60, 10, true},
        {10 * 60 - 1, 10, true}, {10 * 60 + 1, 10, false}, {3 * 3600, 10, false},
        {59, 0, true},           {60, 0, false},           {2 * 3600, 180, true},
    };
    for (const Kind kind : {Kind::Alarm, Kind::Countdown, Kind::Reminder}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(int(kind)) + ": " + std::to_string(c.Late) + " s late, " +
                         std::to_string(c.LimitMinutes) + " min allowed");
            alerts.SetMissedAlertMinutes(std::uint16_t(c.LimitMinutes));
            wave.Played.clear();
            notifier.Notices.clear();
            host.ShownReminders.clear();
            host.MissedReminders.clear();
            clock.Set(2025, 3, 1, 6, 55, 0);
            const TClockTime found = SevenPlus(c.Late);
            switch (kind) {
            case Kind::Alarm: {
                TAlarm alarm(clock, alerts, host);
                alarm.SetAlarmTime(At(7, 0));
                alarm.SetAlarmAlert(aaWave, "alarm.wav");
                alarm.AlarmReadClick();
                alarm.CheckAlarm(At(6, 55), kDay);
                alarm.CheckAlarm(found, kDay);
                EXPECT_EQ(wave.Played.size(), c.Sounds ? 1u : 0u);
                break;
            }
            case Kind::Countdown: {
                TCountdown countdown(clock, alerts, host);
                countdown.SetTimerSet(At(0, 5));
                countdown.SetTimerAlert(aaWave, "timer.wav");
                countdown.TimerReadClick(); // at 06:55 by the steady clock too
                // Over once more than its length has passed.
                countdown.CheckTimerExpiry(ClockTimeAdd(found, At(0, 0, 0, 1)));
                EXPECT_EQ(wave.Played.size(), c.Sounds ? 1u : 0u);
                EXPECT_EQ(countdown.TimerState(), tsRunOut);
                break;
            }
            case Kind::Reminder: {
                host.ReminderMinutes = {7 * 60};
                TReminderSchedule schedule(clock, alerts, host);
                schedule.Start();
                clock.Set(2025, 3, 1, found.Hour, found.Minute, found.Second);
                schedule.CheckReminders(found);
                // One range holds 07:00, and it is the shown or the missed one.
                const auto holdsSeven = [](const auto& ranges) {
                    return ranges.size() == 1 && ranges[0].After < 420 && ranges[0].UpTo >= 420;
                };
                EXPECT_TRUE(holdsSeven(c.Sounds ? host.ShownReminders : host.MissedReminders));
                EXPECT_TRUE((c.Sounds ? host.MissedReminders : host.ShownReminders).empty());
                break;
            }
            }
            alerts.NotifyMissed();
            const bool listed =
                !notifier.Notices.empty() &&
                notifier.Notices.back().Summary == "Missed while the computer was asleep";
            EXPECT_EQ(listed, !c.Sounds && kind != Kind::Reminder);
        }
    }
}

// All that was missed in one sleep comes in one notice, each with its time.
TEST_F(MissedAlertsTest, OneNoticeListsWhatWasMissed) {
    TAlarm alarm(clock, alerts, host);
    alarm.SetAlarmTime(At(7, 0));
    alarm.SetAlarmAlert(aaWave, "alarm.wav");
    alarm.AlarmReadClick();
    TCountdown countdown(clock, alerts, host);
    countdown.SetTimerSet(At(0, 5));
    countdown.SetTimerAlert(aaWave, "timer.wav");
    clock.Set(2025, 3, 1, 6, 53, 0);
    countdown.TimerReadClick();
    alarm.CheckAlarm(At(6, 53), kDay);

    clock.Set(2025, 3, 1, 9, 30, 30); // asleep until now
    countdown.CheckTimerExpiry(At(9, 30, 30));
    alarm.CheckAlarm(At(9, 30, 30), kDay);
    alerts.NotifyMissed();
    alerts.NotifyMissed();
    ASSERT_EQ(notifier.Notices.size(), 1u);
    EXPECT_EQ(notifier.Notices[0].Body, "Countdown 05:00 ended at 06:58, Alarm 07:00");
    EXPECT_TRUE(wave.Played.empty());
}

// A reloading countdown that ran many periods while the computer slept sounds once, for its last
// end, and goes on in step with its start.
TEST_F(MissedAlertsTest, AReloadingCountdownSoundsOnceForItsLastEnd) {
    TCountdown countdown(clock, alerts, host);
    countdown.SetTimerSet(At(0, 5));
    countdown.SetTimerAlert(aaWave, "timer.wav");
    countdown.SetTimerReload();
    clock.Set(2025, 3, 1, 6, 53, 0);
    countdown.TimerReadClick();
    countdown.CheckTimerExpiry(At(9, 30, 30)); // the last end, 09:28, 2.5 minutes ago
    countdown.CheckTimerExpiry(At(9, 30, 31));
    alerts.NotifyMissed();
    EXPECT_EQ(wave.Played.size(), 1u);
    EXPECT_EQ(notifier.Notices.size(), 1u) << "only the countdown's own";
    EXPECT_EQ(countdown.TimerStart(), At(9, 28)) << "the periods went out of step";
    countdown.CheckTimerExpiry(At(9, 33, 0, 1));
    EXPECT_EQ(wave.Played.size(), 2u);
}

} // namespace
