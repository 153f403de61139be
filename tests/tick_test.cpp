// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/timekeeping_peer.h"
#include "timekeeping/tick_schedule.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using TickTest = ClockTest;

// The window's timer, as it runs the tick: each tick arms the next from its own reading.
TTickResult ScheduledTick(TClock& app, FakeClock& clock, int taskSpeed) {
    // The tick runs first and the clock moves on afterwards by the delay the tick asked for, so
    // the returned reading is the time of the tick and not of the next one. SomethingMoves is
    // asked after the tick, because the tick itself may change the answer.
    const TTickResult tick = app.Timer1Timer();
    clock.Advance(NextTickDelay(tick.Millisecond, TickStep(taskSpeed, app.SomethingMoves())));
    return tick;
}

// When the next tick comes after a tick at 09:05:07 and some milliseconds, by what the user set
// going and "TaskSpeed".
TEST_F(TickTest, NextTickComesAtTheNextSecondOrAtTheNextStepWhileSomethingMoves) {
    struct Case {
        const char* What;
        std::function<void(TClock&)> Arrange; // at 09:05:07.000; may let whole seconds pass
        int TaskSpeed = 300;
        int Millisecond = 250;         // of the tick
        std::optional<int> NextAt = 0; // in the tick's second; 1000 the next second; none: stopped
    };
    // The mode is chosen before the stopwatch is started. Started without that switch, as in the
    // case behind the Alarm mode, it leaves the tick at whole seconds.
    const auto runStopwatch = [](TClock& c) {
        c.Stopwatch1Click();
        c.Stopwatch().StopwatchReadClick();
    };
    // The length is captured by value, since the returned function runs long after this call has
    // ended.
    const auto runCountdown = [](TClockTime length) {
        return [length](TClock& c) {
            c.Timer2Click();
            c.Countdown().SetTimerSet(length);
            c.Countdown().TimerReadClick();
        };
    };
    const Case cases[] = {
        {"nothing moves", [](TClock&) {}, 300, 250, 1000},
        {"the stopwatch runs", runStopwatch, 300, 250, 300},
        {"the stopwatch runs behind the Alarm mode",
         [](TClock& c) { c.Stopwatch().StopwatchReadClick(); }, 300, 250, 1000},
        {"the split blinks",
         [&](TClock& c) {
             runStopwatch(c);
             c.Stopwatch().StopwatchSelectClick();
         },
         300, 250, 300},
        {"the alarm editor blinks", [](TClock& c) { c.Alarm().AlarmSelectClick(); }, 300, 250, 300},
        {"the countdown editor blinks",
         [](TClock& c) {
             // The countdown's editor is opened in its own mode; the alarm's needs no switch, as
             // the clock starts in the Alarm mode.
             c.Timer2Click();
             c.Countdown().TimerSelectClick();
         },
         300, 250, 300},
        // It ends on a second boundary.
        {"a button is highlighted",
         [](TClock& c) { c.buttonsMouseMove(TMouseButton::mbLeft, 10, 5); }, 300, 250, 1000},
        {"the countdown shows hundredths", runCountdown({0, 5, 0, 0}), 300, 250, 300},
        {"the countdown shows hours", runCountdown({1, 30, 0, 0}), 300, 250, 1000},
        {"the countdown's last second behind the Alarm mode",
         [&](TClock& c) {
             // One minute less the 59 s below leaves 1 s, and the 600 ms added before the tick
             // leave 0.4 s. So the tick falls in the last second and the steps of 300 ms apply
             // although another mode is shown: the next one is at 900.
             runCountdown({0, 1, 0, 0})(c);
             c.Alarm1Click();
             clock.Advance(59'000);
         },
         300, 600, 900},
        {"TaskSpeed 0 stops the clock", runStopwatch, 0, 250, std::nullopt},
        {"TaskSpeed 1000", runStopwatch, 1000, 250, 1000},
        {"TaskSpeed above a second", runStopwatch, 5000, 250, 1000},
        {"a step on the boundary", runStopwatch, 250, 750, 1000},
        {"the boundary before the next step", runStopwatch, 300, 900, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        clock.Set(2025, 3, 1, 9, 5, 7);
        // A new clock for each case, made after the time is set, so that nothing started by one
        // case runs on in the next.
        TClock subject(Services());
        c.Arrange(subject);
        clock.Advance(c.Millisecond);
        const TTickResult tick = subject.Timer1Timer();
        // Holds only if Arrange let whole seconds pass; a fraction left over would shift the tick
        // and make NextAt wrong.
        ASSERT_EQ(tick.Millisecond, c.Millisecond);
        const int step = TickStep(c.TaskSpeed, subject.SomethingMoves());
        // A step of 0 means that no further tick is armed, so there is no delay to work out.
        if (!c.NextAt) {
            EXPECT_EQ(step, 0);
            continue;
        }
        ASSERT_GT(step, 0);
        // Steps are counted from the start of the second, not from the tick: at 250 ms with a step
        // of 300 the next is at 300, a delay of 50 ms plus the margin. At 900 ms the step at 1200
        // would lie beyond the second, so the boundary at 1000 comes first, 100 ms away.
        EXPECT_EQ(NextTickDelay(tick.Millisecond, step), *c.NextAt - c.Millisecond + kTickMargin);
    }
}

// The slow tick comes every 2.7 s of steady time, on the first tick at or after its time, however
// often the tick runs; after a suspend it runs once, then keeps its period again.
TEST_F(TickTest, SlowTickKeepsItsPeriodInSteadyTime) {
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving);
        clock.Set(2025, 3, 1, 9, 5, 7, 400);
        TClock subject(Services());
        if (moving) {
            subject.Stopwatch1Click();
            subject.Stopwatch().StopwatchReadClick();
        }
        // The longest wait between two ticks, apart from the margin: a slow tick can be late by
        // this much.
        const int step = moving ? 100 : 1000;
        const std::int64_t first = ScheduledTick(subject, clock, 100).SteadyMilliseconds;
        int slowTicks = 0;
        while (clock.SteadyMilliseconds() - first < 60'000) {
            const TTickResult tick = ScheduledTick(subject, clock, 100);
            if (!tick.Slow)
                continue;
            // Due times are counted from the first tick and not from the slow tick before, so
            // lateness must not add up. The count goes up after its use: the first slow tick is
            // due at 1.5 s, the second at 4.2 s.
            const std::int64_t due = first + kFirstSlowTick + slowTicks++ * kSlowTickPeriod;
            EXPECT_GE(tick.SteadyMilliseconds, due) << slowTicks;
            EXPECT_LT(tick.SteadyMilliseconds, due + step + kTickMargin) << slowTicks;
        }
        EXPECT_EQ(slowTicks, 22); // at 1.5 s, then every 2.7 s to 58.2 s

        clock.Advance(3'600'000); // an hour asleep
        const TTickResult resumed = ScheduledTick(subject, clock, 100);
        EXPECT_TRUE(resumed.Slow);
        TTickResult next;
        // More than 1300 periods fit into the hour. If they were made up for one by one, the very
        // next tick would be slow again and the distance measured below would fall short of one
        // period.
        do
            next = ScheduledTick(subject, clock, 100);
        while (!next.Slow);
        EXPECT_GE(next.SteadyMilliseconds - resumed.SteadyMilliseconds, kSlowTickPeriod);
        EXPECT_LT(next.SteadyMilliseconds - resumed.SteadyMilliseconds,
                  kSlowTickPeriod + step + kTickMargin);
    }
}

TEST_F(TickTest, FaceIsRedrawnOncePerNewSecondOnly) {
    app.FormActivate();
    // Takes away what the activation drew, so that only drawing done by the ticks is counted.
    app.Face().Surface().TakeDrawnArea();
    int redraws = 0;
    for (int tick = 0; tick < 100; ++tick) { // from 09:05:07.3 to 09:05:37.0
        Tick();
        if (app.Face().Surface().TakeDrawnArea()) {
            ++redraws;
            EXPECT_EQ(app.Face().FaceTime(), ClockTimeNow(clock));
        }
    }
    EXPECT_EQ(redraws, 31); // seconds 7 to 37

    app.ApplicationMinimize(); // minimised: the face stands still
    // Twenty ticks of 300 ms cover 6 s, so several new seconds begin without a redraw.
    for (int tick = 0; tick < 20; ++tick) {
        Tick();
        EXPECT_FALSE(app.Face().Surface().TakeDrawnArea());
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
        // The second tick comes at 07.6 s, in the same second as the first; only the hour or the
        // minute differs, as in 09:05:07 to 12:05:07. Comparing seconds alone would keep the old
        // face.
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
    // Timer is chosen twice in a row: choosing the current mode again must keep it and its check
    // mark.
    const Step steps[] = {{&TClock::Stopwatch1Click, cmStopwatch},
                          {&TClock::Timer2Click, cmTimer},
                          {&TClock::Timer2Click, cmTimer},
                          {&TClock::Alarm1Click, cmAlarm}};
    // The order matters: the item at index i is compared with mode number i + 1 below.
    TMenuItem* items[] = {&ModeMenuItem(app, "Alarm"), &ModeMenuItem(app, "Stopwatch"),
                          &ModeMenuItem(app, "Timer"), &ModeMenuItem(app, "CD Player"),
                          &ModeMenuItem(app, "Media Player")};
    for (const Step& step : steps) {
        (app.*step.Handler)();
        EXPECT_EQ(app.CurrentMode(), step.Mode);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(items[i]->Checked, i + 1 == step.Mode) << "item " << i;
    }
    // No item has the number 0, so this clears the check mark without setting another.
    TClockPeer::CheckModeMenuItem(app, 0);
    for (TMenuItem* item : items)
        EXPECT_FALSE(item->Checked);
}

TEST_F(TickTest, ModeSwitchKeepsTheClockModesRunning) {
    app.Alarm().AlarmReadClick();
    app.Stopwatch().StopwatchReadClick();
    app.Countdown().TimerReadClick();
    // All three were started in the Alarm mode; now each mode is entered in turn, ending where it
    // began.
    app.Stopwatch1Click();
    app.Timer2Click();
    app.Alarm1Click();
    EXPECT_EQ(app.Alarm().AlarmState(), asArmed);
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swRunning);
    EXPECT_EQ(app.Countdown().TimerState(), tsRunning);
}

TEST_F(TickTest, RunOutTimerPausesAtZeroOnlyInTheTimerMode) {
    TimekeepingPeer::TimerState(app.Countdown()) = tsRunOut;
    // A value other than zero, so that the zero expected at the end must have been set by the code
    // under test.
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
    // The whole list is compared, so an added, missing or moved item fails too.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Alarm", "Stopwatch", "Timer", "CD Player", "Media Player",
                                        "-", "Options", "Edit Events", "Exit"}));
    EXPECT_TRUE(ModeMenuItem(app, "Alarm").Checked);
    EXPECT_FALSE(ModeMenuItem(app, "Edit Events").Enabled);
}

} // namespace
