// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/timekeeping_peer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using TickTest = ClockTest;

TEST_F(TickTest, SlowTickRunsOnTheSixthTickThenEveryNinth) {
    std::vector<int> slowTicks;
    for (int tick = 1; tick <= 60; ++tick) {
        if (Tick().Slow)
            slowTicks.push_back(tick);
    }
    EXPECT_EQ(slowTicks, (std::vector<int>{6, 15, 24, 33, 42, 51, 60}));
}

TEST_F(TickTest, FaceIsRedrawnOncePerNewSecondOnly) {
    app.FormActivate();
    app.Face().Surface().TakeDirty();
    int redraws = 0;
    for (int tick = 0; tick < 100; ++tick) { // from 09:05:07.3 to 09:05:37.0
        Tick();
        if (app.Face().Surface().TakeDirty()) {
            ++redraws;
            EXPECT_EQ(app.Face().FaceTime(), ClockTimeNow(clock));
        }
    }
    EXPECT_EQ(redraws, 31); // seconds 7 to 37

    app.ApplicationMinimize(); // minimised: the face stands still
    for (int tick = 0; tick < 20; ++tick) {
        Tick();
        EXPECT_FALSE(app.Face().Surface().TakeDirty());
    }
}

// A wall clock that jumps by whole minutes between two ticks (a resume, a setting by hand) can
// land in the second last drawn; the face shows the new time on that tick all the same.
TEST_F(TickTest, FaceShowsAJumpOfTheWallClockOnTheNextTick) {
    app.FormActivate();
    for (const long long jump : {3 * 3'600'000LL, -3'600'000LL, 10 * 60'000LL}) {
        SCOPED_TRACE(jump);
        clock.Set(2025, 3, 1, 9, 5, 7);
        Tick(); // 09:05:07.3 drawn
        clock.ShiftWallClock(jump);
        Tick();
        EXPECT_EQ(app.Face().FaceTime(), ClockTimeNow(clock));
    }
}

TEST_F(TickTest, ModeSwitchMovesTheCheckMark) {
    struct Step {
        void (TClock::*Handler)();
        TClockMode Mode;
    };
    const Step steps[] = {{&TClock::Stopwatch1Click, cmStopwatch},
                          {&TClock::Timer2Click, cmTimer},
                          {&TClock::Timer2Click, cmTimer},
                          {&TClock::Alarm1Click, cmAlarm}};
    TMenuItem* items[] = {&ModeMenuItem(app, "Alarm"), &ModeMenuItem(app, "Stopwatch"),
                          &ModeMenuItem(app, "Timer"), &ModeMenuItem(app, "CD Player"),
                          &ModeMenuItem(app, "Media Player")};
    for (const Step& step : steps) {
        (app.*step.Handler)();
        EXPECT_EQ(app.CurrentMode(), step.Mode);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(items[i]->Checked, i + 1 == step.Mode) << "item " << i;
    }
    TClockPeer::CheckModeMenuItem(app, 0);
    for (TMenuItem* item : items)
        EXPECT_FALSE(item->Checked);
}

TEST_F(TickTest, ModeSwitchKeepsTheClockModesRunning) {
    app.Alarm().AlarmReadClick();
    app.Stopwatch().StopwatchReadClick();
    app.Countdown().TimerReadClick();
    app.Stopwatch1Click();
    app.Timer2Click();
    app.Alarm1Click();
    EXPECT_EQ(app.Alarm().AlarmState(), asArmed);
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swRunning);
    EXPECT_EQ(app.Countdown().TimerState(), tsRunning);
}

TEST_F(TickTest, RunOutTimerPausesAtZeroOnlyInTheTimerMode) {
    TimekeepingPeer::TimerState(app.Countdown()) = tsRunOut;
    TimekeepingPeer::TimerPaused(app.Countdown()) = {0, 1, 0, 0};
    app.Stopwatch1Click();
    Tick();
    EXPECT_EQ(app.Countdown().TimerState(), tsRunOut);
    app.Timer2Click();
    Tick();
    EXPECT_EQ(app.Countdown().TimerState(), tsPaused);
    EXPECT_EQ(app.Countdown().TimerPaused(), TClockTime{});
}

TEST_F(TickTest, ExitEndsAtOnceWithCodeZero) {
    ModeMenuItem(app, "Exit").OnClick();
    EXPECT_EQ(host.ExitCode, 0);
}

TEST_F(TickTest, ModeMenuHasTheDesignedItems) {
    std::vector<std::string> captions;
    for (const auto& item : app.ModeMenu().Items())
        captions.push_back(item->Caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Alarm", "Stopwatch", "Timer", "CD Player", "Media Player",
                                        "-", "Options", "Edit Events", "Exit"}));
    EXPECT_TRUE(ModeMenuItem(app, "Alarm").Checked);
    EXPECT_FALSE(ModeMenuItem(app, "Edit Events").Enabled);
}

} // namespace
