// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/timekeeping_fixture.h"
#include "tests/timekeeping_peer.h"
#include "tests/working_folder.h"
#include "timekeeping/countdown.h"
#include "timekeeping/stopwatch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TClockTime At(int hour, int minute, int second = 0, int hundredth = 0) {
    return {std::uint16_t(hour), std::uint16_t(minute), std::uint16_t(second),
            std::uint16_t(hundredth)};
}

const std::vector<TToneCall> CountdownPattern = {{900, 500}, {1, 100}, {1000, 500}, {1, 100}};

// The stopwatch and the countdown on their own.
class StopwatchTimerTest : public TimekeepingTest {
protected:
    StopwatchTimerTest() { IniSetFileName("clock.ini"); }

    void SetClock(TClockTime time) {
        clock.Set(2025, 3, 1, time.Hour, time.Minute, time.Second, time.Hundredth * 10);
    }
    // Presses a button at the given time of day.
    void Press(TClockTime time, void (TStopwatch::*button)()) {
        SetClock(time);
        (stopwatch.*button)();
    }
    void Press(TClockTime time, void (TCountdown::*button)()) {
        SetClock(time);
        (countdown.*button)();
    }
    // What the stopwatch measures at the given time: the running time, or the time at the stop.
    TClockTime StopwatchTime(TClockTime now) const {
        return stopwatch.StopwatchState() == swRunning || stopwatch.StopwatchState() == swSplit
                   ? ClockTimeSub(now, stopwatch.StopwatchStart())
                   : stopwatch.StopwatchElapsed();
    }
    TClockTime Remaining(TClockTime now) const {
        return ClockTimeSub(countdown.TimerSet(), ClockTimeSub(now, countdown.TimerStart()));
    }

    WorkingFolder folder;
    TStopwatch stopwatch{clock, host};
    TCountdown countdown{clock, alerts, host};
};

// The countdown in the clock: the Timer mode's display on the tick.
class CountdownInClockTest : public ClockTest {
protected:
    CountdownInClockTest() { IniSetFileName("clock.ini"); }

    void SetClock(TClockTime time) {
        clock.Set(2025, 3, 1, time.Hour, time.Minute, time.Second, time.Hundredth * 10);
    }

    WorkingFolder folder;
};

constexpr auto Read = &TStopwatch::StopwatchReadClick;
constexpr auto Select = &TStopwatch::StopwatchSelectClick;
constexpr auto TimerRead = &TCountdown::TimerReadClick;
constexpr auto TimerSelect = &TCountdown::TimerSelectClick;

TEST_F(StopwatchTimerTest, StopwatchButtons) {
    struct Step {
        TClockTime Now;
        void (TStopwatch::*Button)();
        std::uint8_t State;
        TClockTime Measured; // the stopwatch time right after the press
    };
    const struct {
        const char* Name;
        std::vector<Step> Steps;
    } cases[] = {
        {"stop and resume",
         {{At(10, 0), Read, swRunning, At(0, 0)},
          {At(10, 0, 5, 25), Read, swStopped, At(0, 0, 5, 25)},
          {At(10, 1), Read, swRunning, At(0, 0, 5, 25)}}},
        {"across midnight",
         {{At(23, 59, 50), Read, swRunning, At(0, 0)},
          {At(0, 0, 10), Read, swStopped, At(0, 0, 20)}}},
        {"split, release, stop and reset",
         {{At(8, 0), Read, swRunning, At(0, 0)},
          {At(8, 0, 12, 34), Select, swSplit, At(0, 0, 12, 34)},
          {At(8, 0, 20), Select, swRunning, At(0, 0, 20)},
          {At(8, 0, 30), Read, swStopped, At(0, 0, 30)},
          {At(8, 5), Select, swStopped, At(0, 0)}}},
        {"stopped under a split",
         {{At(8, 0), Read, swRunning, At(0, 0)},
          {At(8, 0, 12, 34), Select, swSplit, At(0, 0, 12, 34)},
          {At(8, 0, 20), Read, swSplitStopped, At(0, 0, 20)},
          // back to the split as if the stop had not happened
          {At(8, 0, 25), Read, swSplit, At(0, 0, 25)},
          {At(8, 0, 30), Read, swSplitStopped, At(0, 0, 30)},
          // the time of the stop, and the stopwatch stays stopped
          {At(8, 0, 40), Select, swStopped, At(0, 0, 30)},
          {At(8, 0, 50), Read, swRunning, At(0, 0, 30)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TimekeepingPeer::StopwatchState(stopwatch) = swStopped;
        TimekeepingPeer::StopwatchElapsed(stopwatch) = {};
        int n = 0;
        for (const Step& step : c.Steps) {
            Press(step.Now, step.Button);
            EXPECT_EQ(stopwatch.StopwatchState(), step.State) << "step " << n;
            EXPECT_EQ(StopwatchTime(step.Now), step.Measured) << "step " << n;
            ++n;
        }
    }
    EXPECT_EQ(stopwatch.StopwatchSplit(), At(0, 0, 12, 34));

    // Once resumed, 00:00:06.25 a second after resuming at 10:01 in the first case.
    TimekeepingPeer::StopwatchState(stopwatch) = swStopped;
    TimekeepingPeer::StopwatchElapsed(stopwatch) = At(0, 0, 5, 25);
    Press(At(10, 1), Read);
    EXPECT_EQ(StopwatchTime(At(10, 1, 1)), At(0, 0, 6, 25));
}

// Each case starts the countdown with a read press and runs the expiry check at two times: the
// last moment that is still in time, and one hundredth later.
TEST_F(StopwatchTimerTest, CountdownRunsOutJustAfterItsSetting) {
    const struct {
        TClockTime Set;
        TClockTime Start;
        TClockTime LastInTime;
        TClockTime RunsOut;
    } cases[] = {
        {At(0, 5), At(14, 0), At(14, 5), At(14, 5, 0, 1)},
        {At(0, 10), At(0, 5), At(0, 15), At(0, 15, 0, 1)},
        {At(0, 10), At(23, 55), At(0, 5), At(0, 5, 0, 1)},
        {At(23, 59), At(12, 0), At(11, 59), At(11, 59, 0, 1)},
        {At(0, 0), At(9, 0), At(9, 0), At(9, 0, 0, 1)},
    };
    countdown.SetTimerAlert(aaSpeaker, countdown.TimerWaveFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start.Hour) + ":" + std::to_string(c.Start.Minute));
        tones.Calls.clear();
        TimekeepingPeer::TimerState(countdown) = tsIdle;
        countdown.SetTimerSet(c.Set);
        Press(c.Start, TimerRead);
        EXPECT_EQ(countdown.TimerState(), tsRunning);
        countdown.CheckTimerExpiry(c.LastInTime);
        EXPECT_EQ(countdown.TimerState(), tsRunning);
        EXPECT_TRUE(tones.Calls.empty());
        countdown.CheckTimerExpiry(c.RunsOut);
        EXPECT_EQ(countdown.TimerState(), tsRunOut);
        EXPECT_EQ(tones.Calls, CountdownPattern);
    }
}

// The notice names the countdown as its display shows the setting; a reloading countdown gives
// one notice for each period.
TEST_F(StopwatchTimerTest, EachEndOfTheCountdownIsANotice) {
    const struct {
        TClockTime Set;
        bool Reload;
        TAlertAction Action;
        std::vector<TClockTime> Ticks;
        std::string Summary;
        std::size_t Notices;
    } cases[] = {
        {At(0, 5),
         false,
         aaWave,
         {At(14, 5), At(14, 5, 0, 1), At(14, 6)},
         "Countdown 05:00 ended",
         1},
        {At(1, 30), false, aaNone, {At(15, 30, 0, 1)}, "Countdown 01:30:00 ended", 1},
        {At(0, 1), true, aaSpeaker, {At(14, 1, 0, 1), At(14, 2, 0, 1)}, "Countdown 01:00 ended", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Summary);
        notifier.Notices.clear();
        TCountdown subject(clock, alerts, host);
        subject.SetTimerSet(c.Set);
        subject.SetTimerAlert(c.Action, "t.wav");
        if (c.Reload)
            subject.SetTimerReload();
        SetClock(At(14, 0));
        subject.TimerReadClick();
        for (const TClockTime now : c.Ticks)
            subject.CheckTimerExpiry(now);
        ASSERT_EQ(notifier.Notices.size(), c.Notices);
        for (const TDesktopNotice& notice : notifier.Notices) {
            EXPECT_EQ(notice.Summary, c.Summary);
            EXPECT_EQ(notice.Level, TDesktopNotice::Urgency::Normal);
            EXPECT_EQ(notice.OffersStop, c.Action == aaWave);
        }
    }
}

TEST_F(StopwatchTimerTest, TimerPauseResumeAndReset) {
    countdown.SetTimerSet(At(0, 5));
    Press(At(14, 0), TimerRead);
    EXPECT_EQ(Remaining(At(14, 2)), At(0, 3));

    Press(At(14, 2, 30), TimerRead);
    EXPECT_EQ(countdown.TimerState(), tsPaused);
    EXPECT_EQ(countdown.TimerPaused(), At(0, 2, 30));
    Press(At(14, 7, 30), TimerRead);
    EXPECT_EQ(countdown.TimerState(), tsRunning);
    EXPECT_EQ(Remaining(At(14, 7, 30)), At(0, 2, 30));
    countdown.CheckTimerExpiry(At(14, 10));
    EXPECT_EQ(countdown.TimerState(), tsRunning);
    countdown.CheckTimerExpiry(At(14, 10, 0, 1));
    EXPECT_EQ(countdown.TimerState(), tsRunOut);

    // Select only redraws while running or run out, and resets from paused.
    TimekeepingPeer::TimerState(countdown) = tsRunning;
    Press(At(14, 11), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsRunning);
    TimekeepingPeer::TimerState(countdown) = tsRunOut;
    Press(At(14, 11), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsRunOut);
    TimekeepingPeer::TimerState(countdown) = tsPaused;
    Press(At(14, 11), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsIdle);
    EXPECT_EQ(countdown.TimerSet(), At(0, 5));
}

// A pause that falls after the end of the period but before the tick that notices it finds
// nothing left, not nearly 24 hours.
TEST_F(StopwatchTimerTest, PauseAfterTheEndBeforeItsTickLeavesZero) {
    countdown.SetTimerSet(At(0, 1));
    countdown.SetTimerAlert(aaSpeaker, countdown.TimerWaveFile());
    Press(At(12, 0), TimerRead);
    countdown.CheckTimerExpiry(At(12, 1));
    Press(At(12, 1, 0, 5), TimerRead);
    EXPECT_EQ(countdown.TimerState(), tsPaused);
    EXPECT_EQ(countdown.TimerPaused(), At(0, 0));

    // Resuming the zero runs out on the next tick.
    Press(At(12, 3), TimerRead);
    countdown.CheckTimerExpiry(At(12, 3, 0, 30));
    EXPECT_EQ(countdown.TimerState(), tsRunOut);
    EXPECT_EQ(tones.Calls, CountdownPattern);
}

// Each period starts where the last one ended, however late the tick that noticed its end.
TEST_F(StopwatchTimerTest, ReloadingPeriodsDoNotDrift) {
    countdown.SetTimerSet(At(0, 1));
    countdown.SetTimerReload();
    countdown.SetTimerAlert(aaWave, countdown.TimerWaveFile());
    countdown.SetTimerAlert(countdown.TimerAction(), "timer.wav");
    Press(At(12, 0), TimerRead);
    const TClockTime noticed[] = {At(12, 1, 0, 1), At(12, 2, 1, 20), At(12, 3, 0, 30),
                                  At(12, 4, 2, 40), At(12, 5, 0, 10)};
    for (int period = 1; period <= 5; ++period) {
        countdown.CheckTimerExpiry(noticed[period - 1]);
        EXPECT_EQ(countdown.TimerState(), tsRunning);
        EXPECT_EQ(countdown.TimerStart(), At(12, period)) << "period " << period;
        EXPECT_EQ(wave.Played.size(), std::size_t(period));
    }
    // A refused shut-down does not stop the next period.
    shutdown.Accept = false;
    countdown.SetTimerAlert(aaShutdown, countdown.TimerWaveFile());
    countdown.CheckTimerExpiry(At(12, 6, 0, 20));
    EXPECT_EQ(shutdown.Requests, 1);
    EXPECT_EQ(countdown.TimerStart(), At(12, 6));
    EXPECT_EQ(countdown.TimerState(), tsRunning);
}

// A countdown of zero length has no period to reload: it runs out once, alerts once and is
// then held, rather than alerting on every tick.
TEST_F(StopwatchTimerTest, ZeroLengthCountdownRunsOutOnceEvenWhenReloading) {
    countdown.SetTimerSet(At(0, 0));
    countdown.SetTimerReload();
    countdown.SetTimerAlert(aaShutdown, "");
    Press(At(9, 0), TimerRead);
    countdown.CheckTimerExpiry(At(9, 0));
    EXPECT_EQ(shutdown.Requests, 0);
    countdown.CheckTimerExpiry(At(9, 0, 0, 1));
    EXPECT_EQ(countdown.TimerState(), tsRunOut);
    EXPECT_EQ(shutdown.Requests, 1);
    for (int tick = 1; tick <= 10; ++tick)
        countdown.CheckTimerExpiry(At(9, 0, 0, 1 + tick * 30));
    EXPECT_EQ(shutdown.Requests, 1);
}

TEST_F(StopwatchTimerTest, EditorOpensFromIdleAndSavesWithoutStarting) {
    countdown.SetTimerSet(At(5, 30));
    TimekeepingPeer::TimerState(countdown) = tsPaused;
    Press(At(9, 0), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsIdle);
    Press(At(9, 0), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsEditHourTens);
    countdown.TimerDownClick(); // 25 hours for the moment
    Press(At(9, 0), TimerRead);
    EXPECT_EQ(countdown.TimerState(), tsEditHourTens);
    Press(At(9, 0), TimerSelect);
    EXPECT_EQ(countdown.TimerSet(), At(23, 30));

    countdown.SetTimerSet(At(1, 30));
    Press(At(9, 0), TimerSelect);
    Press(At(9, 0), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsEditMinuteUnits);
    Press(At(9, 0), TimerSelect);
    EXPECT_EQ(countdown.TimerState(), tsIdle);
    const TIniEntry saved = IniReadValue("Common", "Timer");
    EXPECT_EQ(saved.Value, "1");
    EXPECT_EQ(saved.SecondValue, "30");
    countdown.CheckTimerExpiry(At(12, 0)); // not started
    EXPECT_EQ(countdown.TimerState(), tsIdle);
}

TEST_F(CountdownInClockTest, RunOutShowsZeroAndReadRepeatsTheAlert) {
    app.Countdown().SetTimerSet(At(0, 1));
    app.Countdown().SetTimerAlert(aaSpeaker, app.Countdown().TimerWaveFile());
    app.Timer2Click();
    SetClock(At(12, 0));
    app.readbuttonClick();
    app.Stopwatch1Click();
    clock.Advance(60'000);
    Tick(2); // runs out while another mode is shown
    EXPECT_EQ(app.Countdown().TimerState(), tsRunOut);
    app.Timer2Click();
    Tick();
    EXPECT_EQ(app.Countdown().TimerState(), tsPaused);
    EXPECT_EQ(app.Countdown().TimerPaused(), At(0, 0));

    // In the Timer mode the tick that runs it out also shows the zero.
    tones.Calls.clear();
    app.readbuttonClick();
    Tick();
    EXPECT_EQ(tones.Calls, CountdownPattern);
    EXPECT_EQ(app.Countdown().TimerState(), tsPaused);
    EXPECT_EQ(app.Countdown().TimerPaused(), At(0, 0));
}

// Daylight saving ending or starting, a clock set by hand, a time synchronisation: the stopwatch
// shows the time that really passed and the countdown runs its set length.
TEST_F(CountdownInClockTest, ChangesOfTheWallClockMoveNeitherStopwatchNorCountdown) {
    const struct {
        const char* Name;
        long long ShiftMs;
    } cases[] = {{"an hour back", -3'600'000},
                 {"an hour forward", 3'600'000},
                 {"two seconds back", -2'000},
                 {"five minutes forward", 300'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        clock.Set(2025, 10, 26, 2, 59, 54);
        tones.Calls.clear();
        TimekeepingPeer::StopwatchState(app.Stopwatch()) = swStopped;
        TimekeepingPeer::StopwatchElapsed(app.Stopwatch()) = {};
        TimekeepingPeer::TimerState(app.Countdown()) = tsIdle;
        app.Countdown().SetTimerSet(At(0, 30));
        app.Countdown().SetTimerAlert(aaSpeaker, "");
        app.Countdown().TimerReadClick();
        app.Stopwatch().StopwatchReadClick();
        app.Stopwatch1Click();
        Tick(20); // 6 s
        clock.ShiftWallClock(c.ShiftMs);
        Tick(34); // 10.2 s
        EXPECT_EQ(app.SecondaryDisplay().SmallDisplayValue(), At(0, 0, 16, 20));
        EXPECT_EQ(app.Countdown().TimerState(), tsRunning);
        app.Timer2Click();
        Tick();
        EXPECT_EQ(app.SecondaryDisplay().SmallDisplayValue(), At(0, 29, 43, 50));

        clock.Advance(29 * 60'000 + 43'500 - 300);
        Tick(); // the end of the period
        EXPECT_EQ(app.Countdown().TimerState(), tsRunning);
        EXPECT_TRUE(tones.Calls.empty());
        Tick();
        EXPECT_EQ(app.Countdown().TimerState(), tsPaused); // run out, and held at zero
        EXPECT_EQ(tones.Calls, CountdownPattern);
        app.Stopwatch().StopwatchReadClick();
        EXPECT_EQ(app.Stopwatch().StopwatchElapsed(), At(0, 30, 0, 30));
    }
}

} // namespace
