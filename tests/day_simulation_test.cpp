// SPDX-License-Identifier: GPL-3.0-or-later
// Two days of ticks with everything of the clock modes switched on at once, as a user would leave
// the clock running. The events runner is a stand-in library beside this test's executable.
#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DaySimulationTest : public ClockTest {
protected:
    DaySimulationTest() {
        IniSetFileName("clock.ini");
        app.Alarm().SetShortDateFormat("%d.%m.%Y");
        app.Alarm().SetEvents(true, app.Alarm().EventDelay(), false);
    }

    WorkingFolder folder;
};

TEST_F(DaySimulationTest, EventsRunOnTheEleventhSlowTickAndStoreTheDate) {
    Tick(95);
    EXPECT_FALSE(app.Alarm().EventsDone());
    EXPECT_EQ(folder.Read("eventrun.log"), "");
    Tick();
    EXPECT_TRUE(app.Alarm().EventsDone());
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    EXPECT_EQ(folder.Read("eventrun.log"), "eventrunsince 2025-03-01 545\n");
    const TIniEntry date = IniReadValue("Common", "EventDate");
    EXPECT_EQ(date.Value, "01.03.2025");
    EXPECT_EQ(date.SecondValue, "?"); // a date alone
    EXPECT_TRUE(host.Messages.empty());
}

// The start run leaves the 10:00 reminder for later; it comes as a notice in its minute, once,
// and its window opens once that tick is over.
TEST_F(DaySimulationTest, ATimedReminderIsANoticeAtItsTime) {
    clock.Set(2025, 3, 1, 9, 59, 0);
    Tick(96); // 09:59:28.8, the start run
    EXPECT_EQ(folder.Read("eventrun.log"), "eventrunsince 2025-03-01 599\n");
    Tick(103); // 09:59:59.7
    EXPECT_TRUE(notifier.Notices.empty());
    Tick(1);
    ASSERT_EQ(notifier.Notices.size(), 1u);
    EXPECT_EQ(notifier.Notices[0].Summary, "Reminder 10:00");
    EXPECT_EQ(notifier.Notices[0].Body, "Team meeting");
    EXPECT_FALSE(notifier.Notices[0].OffersStop);
    Tick(400);
    EXPECT_EQ(notifier.Notices.size(), 1u);
    EXPECT_EQ(folder.Read("eventrun.log"), "eventrunsince 2025-03-01 599\n"
                                           "eventrunat 2025-03-01 599 600 notices\n"
                                           "eventrunat 2025-03-01 599 600 window\n");
}

// Asleep from before 10:00 until noon: the reminder is named in the notice of what was missed,
// and neither shown nor sounded.
TEST_F(DaySimulationTest, AReminderSleptThroughIsListedAsMissed) {
    clock.Set(2025, 3, 1, 9, 59, 0);
    Tick(96); // the start run
    clock.Set(2025, 3, 1, 12, 0, 0);
    Tick();
    ASSERT_EQ(notifier.Notices.size(), 1u);
    EXPECT_EQ(notifier.Notices[0].Summary, "Missed while the computer was asleep");
    EXPECT_EQ(notifier.Notices[0].Body, "Reminder 10:00 Team meeting");
    EXPECT_EQ(folder.Read("eventrun.log"), "eventrunsince 2025-03-01 599\n"
                                           "eventrunat 2025-03-01 599 710 notices\n");
    Tick(400);
    EXPECT_EQ(notifier.Notices.size(), 1u);
}

// However long the start run waits, the 10:00 reminder comes at its time; the run lists only
// what came before the start.
TEST_F(DaySimulationTest, ATimedReminderDoesNotWaitForTheStartRun) {
    app.Alarm().SetEvents(true, 200, false); // about nine minutes
    clock.Set(2025, 3, 1, 9, 59, 30);
    Tick(101); // 10:00:00.3
    ASSERT_EQ(notifier.Notices.size(), 1u);
    EXPECT_EQ(notifier.Notices[0].Summary, "Reminder 10:00");
    Tick(9 * 200);
    EXPECT_EQ(folder.Read("eventrun.log"), "eventrunat 2025-03-01 599 600 notices\n"
                                           "eventrunat 2025-03-01 599 600 window\n"
                                           "eventrunsince 2025-03-01 599\n");
    EXPECT_EQ(notifier.Notices.size(), 1u);
}

TEST_F(DaySimulationTest, FortyEightHoursOfTicks) {
    clock.Set(2025, 3, 1, 9, 5, 0);
    app.Alarm().SetAlarmTime({7, 30, 0, 0});
    app.Alarm().SetAlarmAlert(aaWave, app.Alarm().AlarmWaveFile());
    app.Alarm().SetAlarmAlert(app.Alarm().AlarmAction(), "alarm.wav");
    app.Alarm().SetGongAlert(aaSpeaker, app.Alarm().GongWaveFile());
    app.Countdown().SetTimerSet({0, 1, 0, 0});
    app.Countdown().SetTimerReload();
    app.Countdown().SetTimerAlert(aaSpeaker, app.Countdown().TimerWaveFile());
    app.readbuttonClick(); // armed in the Alarm mode

    constexpr int TicksPerMinute = 200;
    constexpr int Ticks = 48 * 60 * TicksPerMinute;
    int gongs = 0;
    int timerAlerts = 0;
    std::vector<TClockTime> alarms;
    for (int tick = 1; tick <= Ticks; ++tick) {
        if (tick == TicksPerMinute + 1) { // 09:06:00.00, after a minute of ticks
            app.Timer2Click();
            app.readbuttonClick();
            app.Alarm1Click();
        } else if (tick == Ticks / 2) {
            app.Stopwatch1Click();
        }
        const std::size_t played = wave.Played.size();
        Tick();
        const TClockTime now = ClockTimeNow(clock);
        if (wave.Played.size() != played)
            alarms.push_back(now);
        if (tones.Calls.empty())
            continue;
        // Each alert is noticed on the first tick after its moment: the gong on the hour, the
        // countdown 0.3 s after each minute of its start.
        if (tones.Calls[0].Frequency == 3000) {
            ++gongs;
            EXPECT_EQ(now.Minute * 60 + now.Second + now.Hundredth, 0) << "tick " << tick;
        } else if (tones.Calls[0].Frequency == 900) {
            ++timerAlerts;
            EXPECT_EQ(now.Second * 100 + now.Hundredth, 30) << "tick " << tick;
            EXPECT_EQ(app.Countdown().TimerStart(), (TClockTime{now.Hour, now.Minute, 0, 0}));
        } else {
            ADD_FAILURE() << "tick " << tick << ": " << tones.Calls[0].Frequency << " Hz";
        }
        tones.Calls.clear();
    }

    const TClockTime alarmTime{7, 30, 0, 0};
    EXPECT_EQ(alarms, (std::vector<TClockTime>{alarmTime, alarmTime}));
    EXPECT_EQ(gongs, 48);
    EXPECT_EQ(timerAlerts, 48 * 60 - 2); // from 09:07 on the first day to 09:04 on the third
    EXPECT_EQ(app.Countdown().TimerState(), tsRunning);
    // The start run once; the 10:00 reminder on each day, its notice and its window.
    EXPECT_EQ(folder.Read("eventrun.log"), "eventrunsince 2025-03-01 545\n"
                                           "eventrunat 2025-03-01 545 600 notices\n"
                                           "eventrunat 2025-03-01 545 600 window\n"
                                           "eventrunat 2025-03-02 -1 600 notices\n"
                                           "eventrunat 2025-03-02 -1 600 window\n");
    EXPECT_EQ(IniReadValue("Common", "EventDate").Value, "01.03.2025");
}

} // namespace
