// SPDX-License-Identifier: GPL-3.0-or-later
// The heartbeat: every tick reads the clock once and does only the drawing that the new reading
// calls for; the slow tick, every 2.7 seconds, polls the players, which do not report the end of
// a track, and reopens a mixer whose sound server went away. When the next tick comes is the
// window's to arrange (timekeeping/tick_schedule.h), from what the clock says moves.
#include "app/clock/clock.h"
#include "audio/mixer.h"
#include "platform/clock_source.h"
#include "timekeeping/tick_schedule.h"

TTickResult TClock::Timer1Timer() {
    TTickResult result;
    // Elapsed time is measured on the steady clock, which no change of the wall clock moves; the
    // slow tick keeps its period on it, however often the tick runs. After a suspend it runs
    // once, not once for each period slept through.
    result.SteadyMilliseconds = services_.Clock.SteadyMilliseconds();
    if (NextSlowTick_ < 0)
        NextSlowTick_ = result.SteadyMilliseconds + kFirstSlowTick;
    if (result.SteadyMilliseconds >= NextSlowTick_) {
        NextSlowTick_ += kSlowTickPeriod;
        if (NextSlowTick_ <= result.SteadyMilliseconds)
            NextSlowTick_ = result.SteadyMilliseconds + kSlowTickPeriod;
        SlowTick();
        result.Slow = true;
    }
    TickSteadyMilliseconds_ = result.SteadyMilliseconds;
    const TClockTime steady = ClockTimeOfSteady(result.SteadyMilliseconds);

    const TLocalTime local = services_.Clock.Now();
    const TClockTime now = ClockTimeOf(local);
    result.Now = now;
    result.Millisecond = local.Millisecond;

    // A new second, or a wall clock that jumped by whole minutes (a resume, a setting by hand)
    // into the second last drawn.
    const TClockTime shown = face_.FaceTime();
    if (FaceUpdatesEnabled_ &&
        (now.Second != shown.Second || now.Minute != shown.Minute || now.Hour != shown.Hour)) {
        face_.ShowFaceTime(now, local);
        result.FaceDrawn = true;
    }

    countdown_.CheckTimerExpiry(steady);
    const std::int32_t today = DayNumber(local);
    alarm_.CheckAlarm(now, today);
    alarm_.CheckSnooze(now, today);
    alarm_.CheckGong(now);
    if (alarm_.EventsEnabled())
        reminders_.CheckReminders(now);
    alerts_.NotifyMissed();

    bar_.EndHighlightAfterTimeOut(now.Second);

    DrawModeDisplay(now, steady);
    return result;
}

// The button highlight ends on the first tick of a second, so it needs no step of its own. A
// countdown's end, which falls anywhere in a second, is heard as soon as it would be while its
// hundredths are shown, in whatever mode.
bool TClock::SomethingMoves() const {
    const TClockTime steady = ClockTimeOfSteady(TickSteadyMilliseconds_);
    if (countdown_.EndsWithinASecond(steady))
        return true;
    switch (CurrentMode_) {
    case cmAlarm:
        return alarm_.MovesBetweenSeconds();
    case cmStopwatch:
        return stopwatch_.MovesBetweenSeconds();
    case cmTimer:
        return countdown_.MovesBetweenSeconds(steady);
    case cmCDPlayer:
    case cmMediaPlayer:
        break; // their positions are whole seconds
    }
    return false;
}

void TClock::DrawModeDisplay(TClockTime now, TClockTime steady) {
    switch (CurrentMode_) {
    case cmAlarm:
        alarm_.DrawModeDisplay(now);
        break;
    case cmStopwatch:
        stopwatch_.DrawModeDisplay(steady);
        break;
    case cmTimer:
        countdown_.DrawModeDisplay(steady);
        break;
    case cmCDPlayer:
    case cmMediaPlayer:
        break; // the slow tick keeps the player displays
    }
}

void TClock::SlowTick() {
    services_.AudioMixer.Reconnect();
    alerts_.FollowSound();
    // The reminders with a time come at their time from the start on, however long the start's
    // run waits; it lists those that came before.
    if (alarm_.EventsEnabled() && !reminders_.Started())
        reminders_.Start();
    if (alarm_.EventsEnabled() && !alarm_.EventsDone())
        alarm_.RunDueEvents();
    if (cd_.InPlay())
        cd_.FollowCDPlayback();
    ReportingErrors([this] { media_.FollowMediaPlayback(); });
    if (CurrentMode_ == cmCDPlayer)
        cd_.RefreshCDMode();
    else if (CurrentMode_ == cmMediaPlayer)
        media_.RefreshMediaMode();
}
