#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TClockTime At(int hour, int minute, int second = 0, int hundredth = 0) {
    return {std::uint16_t(hour), std::uint16_t(minute), std::uint16_t(second),
            std::uint16_t(hundredth)};
}

const std::vector<TToneCall> CountdownPattern = {{900, 500}, {1, 100}, {1000, 500}, {1, 100}};

class StopwatchTimerTest : public ClockTest {
protected:
    StopwatchTimerTest() { IniSetFileName("clock.ini"); }

    void SetClock(TClockTime time) {
        clock.Set(2025, 3, 1, time.Hour, time.Minute, time.Second, time.Hundredth * 10);
    }
    // Presses a button at the given time of day.
    void Press(TClockTime time, void (TClock::*button)()) {
        SetClock(time);
        (app.*button)();
    }
    // What the stopwatch measures at the given time: the running time, or the time at the stop.
    TClockTime StopwatchTime(TClockTime now) const {
        return app.StopwatchState == swRunning || app.StopwatchState == swSplit
                   ? ClockTimeSub(now, app.StopwatchStart)
                   : app.StopwatchElapsed;
    }
    TClockTime Remaining(TClockTime now) const {
        return ClockTimeSub(app.TimerSet, ClockTimeSub(now, app.TimerStart));
    }

    WorkingFolder folder;
};

constexpr auto Read = &TClock::readbuttonClick;
constexpr auto Select = &TClock::selectbuttonClick;

TEST_F(StopwatchTimerTest, StopwatchButtons) {
    struct Step {
        TClockTime Now;
        void (TClock::*Button)();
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
        app.StopwatchState = swStopped;
        app.StopwatchElapsed = {};
        app.CurrentMode = cmStopwatch;
        int n = 0;
        for (const Step& step : c.Steps) {
            Press(step.Now, step.Button);
            EXPECT_EQ(app.StopwatchState, step.State) << "step " << n;
            EXPECT_EQ(StopwatchTime(step.Now), step.Measured) << "step " << n;
            ++n;
        }
    }
    EXPECT_EQ(app.StopwatchSplit, At(0, 0, 12, 34));

    // Once resumed, 00:00:06.25 a second after resuming at 10:01 in the first case.
    app.StopwatchState = swStopped;
    app.StopwatchElapsed = At(0, 0, 5, 25);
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
    app.CurrentMode = cmTimer;
    app.TimerAction = aaSpeaker;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start.Hour) + ":" + std::to_string(c.Start.Minute));
        tones.Calls.clear();
        app.TimerState = tsIdle;
        app.TimerSet = c.Set;
        Press(c.Start, Read);
        EXPECT_EQ(app.TimerState, tsRunning);
        app.CheckTimerExpiry(c.LastInTime);
        EXPECT_EQ(app.TimerState, tsRunning);
        EXPECT_TRUE(tones.Calls.empty());
        app.CheckTimerExpiry(c.RunsOut);
        EXPECT_EQ(app.TimerState, tsRunOut);
        EXPECT_EQ(tones.Calls, CountdownPattern);
    }
}

TEST_F(StopwatchTimerTest, TimerPauseResumeAndReset) {
    app.CurrentMode = cmTimer;
    app.TimerSet = At(0, 5);
    Press(At(14, 0), Read);
    EXPECT_EQ(Remaining(At(14, 2)), At(0, 3));

    Press(At(14, 2, 30), Read);
    EXPECT_EQ(app.TimerState, tsPaused);
    EXPECT_EQ(app.TimerPaused, At(0, 2, 30));
    Press(At(14, 7, 30), Read);
    EXPECT_EQ(app.TimerState, tsRunning);
    EXPECT_EQ(Remaining(At(14, 7, 30)), At(0, 2, 30));
    app.CheckTimerExpiry(At(14, 10));
    EXPECT_EQ(app.TimerState, tsRunning);
    app.CheckTimerExpiry(At(14, 10, 0, 1));
    EXPECT_EQ(app.TimerState, tsRunOut);

    // Select only redraws while running or run out, and resets from paused.
    app.TimerState = tsRunning;
    Press(At(14, 11), Select);
    EXPECT_EQ(app.TimerState, tsRunning);
    app.TimerState = tsRunOut;
    Press(At(14, 11), Select);
    EXPECT_EQ(app.TimerState, tsRunOut);
    app.TimerState = tsPaused;
    Press(At(14, 11), Select);
    EXPECT_EQ(app.TimerState, tsIdle);
    EXPECT_EQ(app.TimerSet, At(0, 5));
}

// A pause that falls after the end of the period but before the tick that notices it finds
// nothing left, not nearly 24 hours.
TEST_F(StopwatchTimerTest, PauseAfterTheEndBeforeItsTickLeavesZero) {
    app.CurrentMode = cmTimer;
    app.TimerSet = At(0, 1);
    app.TimerAction = aaSpeaker;
    Press(At(12, 0), Read);
    app.CheckTimerExpiry(At(12, 1));
    Press(At(12, 1, 0, 5), Read);
    EXPECT_EQ(app.TimerState, tsPaused);
    EXPECT_EQ(app.TimerPaused, At(0, 0));

    // Resuming the zero runs out on the next tick.
    Press(At(12, 3), Read);
    app.CheckTimerExpiry(At(12, 3, 0, 30));
    EXPECT_EQ(app.TimerState, tsRunOut);
    EXPECT_EQ(tones.Calls, CountdownPattern);
}

TEST_F(StopwatchTimerTest, RunOutShowsZeroAndReadRepeatsTheAlert) {
    app.TimerSet = At(0, 1);
    app.TimerAction = aaSpeaker;
    app.Timer2Click();
    SetClock(At(12, 0));
    app.readbuttonClick();
    app.Stopwatch1Click();
    clock.Advance(60'000);
    Tick(2); // runs out while another mode is shown
    EXPECT_EQ(app.TimerState, tsRunOut);
    app.Timer2Click();
    Tick();
    EXPECT_EQ(app.TimerState, tsPaused);
    EXPECT_EQ(app.TimerPaused, At(0, 0));

    // In the Timer mode the tick that runs it out also shows the zero.
    tones.Calls.clear();
    app.readbuttonClick();
    Tick();
    EXPECT_EQ(tones.Calls, CountdownPattern);
    EXPECT_EQ(app.TimerState, tsPaused);
    EXPECT_EQ(app.TimerPaused, At(0, 0));
}

// Each period starts where the last one ended, however late the tick that noticed its end.
TEST_F(StopwatchTimerTest, ReloadingPeriodsDoNotDrift) {
    app.CurrentMode = cmTimer;
    app.TimerSet = At(0, 1);
    app.TimerReload = true;
    app.TimerAction = aaWave;
    app.TimerWaveFile = "timer.wav";
    Press(At(12, 0), Read);
    const TClockTime noticed[] = {At(12, 1, 0, 1), At(12, 2, 1, 20), At(12, 3, 0, 30),
                                  At(12, 4, 2, 40), At(12, 5, 0, 10)};
    for (int period = 1; period <= 5; ++period) {
        app.CheckTimerExpiry(noticed[period - 1]);
        EXPECT_EQ(app.TimerState, tsRunning);
        EXPECT_EQ(app.TimerStart, At(12, period)) << "period " << period;
        EXPECT_EQ(wave.Played.size(), std::size_t(period));
    }
    // A refused shut-down does not stop the next period.
    shutdown.Accept = false;
    app.TimerAction = aaShutdown;
    app.CheckTimerExpiry(At(12, 6, 0, 20));
    EXPECT_EQ(shutdown.Requests, 1);
    EXPECT_EQ(app.TimerStart, At(12, 6));
    EXPECT_EQ(app.TimerState, tsRunning);
}

TEST_F(StopwatchTimerTest, EditorOpensFromIdleAndSavesWithoutStarting) {
    app.CurrentMode = cmTimer;
    app.TimerSet = At(5, 30);
    app.TimerState = tsPaused;
    Press(At(9, 0), Select);
    EXPECT_EQ(app.TimerState, tsIdle);
    Press(At(9, 0), Select);
    EXPECT_EQ(app.TimerState, tsEditHourTens);
    app.downbuttonClick(); // 25 hours for the moment
    Press(At(9, 0), Read);
    EXPECT_EQ(app.TimerState, tsEditHourTens);
    Press(At(9, 0), Select);
    EXPECT_EQ(app.TimerSet, At(23, 30));

    app.TimerSet = At(1, 30);
    Press(At(9, 0), Select);
    Press(At(9, 0), Select);
    EXPECT_EQ(app.TimerState, tsEditMinuteUnits);
    Press(At(9, 0), Select);
    EXPECT_EQ(app.TimerState, tsIdle);
    const TIniEntry saved = IniReadValue("Common", "Timer");
    EXPECT_EQ(saved.Value, "1");
    EXPECT_EQ(saved.SecondValue, "30");
    app.CheckTimerExpiry(At(12, 0)); // not started
    EXPECT_EQ(app.TimerState, tsIdle);
}

} // namespace
