// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's wake-up timers: set to the alarm's next ring, the snooze's end and the countdown's
// end as the user arms, snoozes, starts and stops them; a timer that fires handles what is due
// at once; and an alert sound keeps the computer from an idle suspend while it plays.
#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

class WakeUpsTest : public ClockTest {
protected:
    WakeUpsTest() {
        IniSetFileName("clock.ini");
        folder.Write("clock.ini", "[Common]\r\nAlarm=7,0\r\nTimer=0,5\r\n[Wave Files]\r\n"
                                  "AlarmWave=On,alarm.wav\r\nTimerWave=On,timer.wav\r\n");
        clock.Set(2025, 3, 1, 6, 0, 0);
        app.LoadSettings();
    }
    // The alarm's, the snooze's and the countdown's timers, in the order they are made.
    FakeWakeUpTimer& Timer(int which) { return *wakeUps.Alive.at(std::size_t(which)); }
    std::optional<std::int64_t> Epoch(int day, int hour, int minute, int second = 0) {
        return clock.EpochMilliseconds({2025, 3, day, 0, hour, minute, second, 0});
    }

    WorkingFolder folder;
};

constexpr int kAlarm = 0, kSnooze = 1, kCountdown = 2;

TEST_F(WakeUpsTest, EachTimerIsSetWhileItsAlertIsDue) {
    ASSERT_EQ(wakeUps.Alive.size(), 3u);
    EXPECT_EQ(Timer(kAlarm).Kind, WakeUpTimer::TClockKind::Wall);
    EXPECT_EQ(Timer(kSnooze).Kind, WakeUpTimer::TClockKind::Wall);
    EXPECT_EQ(Timer(kCountdown).Kind, WakeUpTimer::TClockKind::Boot);
    for (int which : {kAlarm, kSnooze, kCountdown}) {
        EXPECT_TRUE(Timer(which).Waking);
        EXPECT_FALSE(Timer(which).At) << "set while nothing is due";
    }

    app.readbuttonClick(); // arms the alarm
    EXPECT_EQ(Timer(kAlarm).At, Epoch(1, 7, 0));
    clock.Set(2025, 3, 1, 8, 0, 0);
    app.readbuttonClick();
    EXPECT_FALSE(Timer(kAlarm).At) << "disarmed";
    app.readbuttonClick();
    EXPECT_EQ(Timer(kAlarm).At, Epoch(2, 7, 0)) << "today's time has passed";

    app.NoticeSnooze();
    EXPECT_EQ(Timer(kSnooze).At, Epoch(1, 8, 5));
    app.NoticeStop(false);
    EXPECT_TRUE(Timer(kSnooze).At) << "another alert's Stop";
    app.NoticeStop(true);
    EXPECT_FALSE(Timer(kSnooze).At);

    app.Timer2Click();
    const std::int64_t started = clock.SteadyMilliseconds();
    app.readbuttonClick(); // starts the countdown
    EXPECT_EQ(Timer(kCountdown).At, started + 5 * 60'000 + 10);
    clock.Advance(60'000);
    app.readbuttonClick(); // pauses it
    EXPECT_FALSE(Timer(kCountdown).At);
    clock.Advance(60'000);
    app.readbuttonClick(); // resumes it: four minutes are left
    EXPECT_EQ(Timer(kCountdown).At, clock.SteadyMilliseconds() + 4 * 60'000 + 10);
}

// The check runs when the timer fires, not at the next tick, and sets the timer to the next day.
TEST_F(WakeUpsTest, AFiringTimerSoundsTheAlarmAtOnce) {
    app.readbuttonClick();
    clock.Set(2025, 3, 1, 6, 59, 59, 900);
    app.Timer1Timer();
    clock.Set(2025, 3, 1, 7, 0, 0);
    Timer(kAlarm).Fired();
    EXPECT_EQ(wave.Played, std::vector<std::string>{"alarm.wav"});
    EXPECT_EQ(Timer(kAlarm).At, Epoch(2, 7, 0));
    EXPECT_EQ(sleep.Awake, std::vector<bool>{true}) << "no idle suspend while it sounds";
    while (!app.Timer1Timer().Slow) // the sound has ended by the slow tick
        clock.Advance(300);
    EXPECT_EQ(sleep.Awake, (std::vector<bool>{true, false}));
}

TEST_F(WakeUpsTest, WithWakingSwitchedOffTheTimersDoNotWake) {
    folder.Write("clock.ini", "[System]\r\nWakeComputer=False\r\n");
    app.LoadSettings();
    ASSERT_EQ(wakeUps.Alive.size(), 3u);
    for (int which : {kAlarm, kSnooze, kCountdown})
        EXPECT_FALSE(Timer(which).Waking);
}

} // namespace
