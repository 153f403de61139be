// SPDX-License-Identifier: GPL-3.0-or-later
// The heartbeat: every tick reads the clock once and does only the drawing that the new reading
// calls for; every ninth tick polls the players, which do not report the end of a track, and
// reopens a mixer whose sound server went away.
#include "app/clock/clock.h"
#include "audio/mixer.h"
#include "platform/clock_source.h"

TTickResult TClock::Timer1Timer() {
    TTickResult result;
    if (SlowTickCountdown_ == 0) {
        SlowTickCountdown_ = 8;
        SlowTick();
        result.Slow = true;
    } else {
        --SlowTickCountdown_;
    }

    const TLocalTime local = services_.Clock.Now();
    const TClockTime now = ClockTimeOf(local);
    // Elapsed time is measured on the steady clock, which no change of the wall clock moves.
    result.SteadyMilliseconds = services_.Clock.SteadyMilliseconds();
    const TClockTime steady = ClockTimeOfSteady(result.SteadyMilliseconds);

    // A new second, or a wall clock that jumped by whole minutes (a resume, a setting by hand)
    // into the second last drawn.
    const TClockTime shown = face_.FaceTime();
    if (FaceUpdatesEnabled_ &&
        (now.Second != shown.Second || now.Minute != shown.Minute || now.Hour != shown.Hour)) {
        face_.SetFaceTime(now);
        face_.DrawFaceTime(10, 10);
        face_.DrawFaceDate(110, 17, local);
    }

    countdown_.CheckTimerExpiry(steady);
    alarm_.CheckAlarm(now, DayNumber(local));
    alarm_.CheckGong(now);
    if (alarm_.EventsEnabled())
        reminders_.CheckReminders(now);

    bar_.EndHighlightAfterTimeOut(now.Second);

    DrawModeDisplay(now, steady);
    return result;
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
    if (alarm_.EventsEnabled() && !alarm_.EventsDone())
        alarm_.RunDueEvents();
    // Done at load ("CheckOnce" and a run earlier today): no start run, but the reminders with a
    // time still come at their time.
    if (alarm_.EventsEnabled() && alarm_.EventsDone() && !reminders_.Started())
        reminders_.Start();
    if (cd_.InPlay())
        cd_.FollowCDPlayback();
    ReportingErrors([this] { media_.FollowMediaPlayback(); });
    if (CurrentMode_ == cmCDPlayer)
        cd_.RefreshCDMode();
    else if (CurrentMode_ == cmMediaPlayer)
        media_.RefreshMediaMode();
}
