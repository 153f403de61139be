// SPDX-License-Identifier: GPL-3.0-or-later
// The heartbeat: every tick reads the clock once and does only the drawing that the new reading
// calls for; every ninth tick polls the players, which do not report the end of a track, and
// reopens a mixer whose sound server went away.
#include "app/clock.h"
#include "audio/mixer.h"
#include "platform/clock_source.h"

void TClock::Timer1Timer() {
    if (SlowTickCountdown == 0) {
        SlowTickCountdown = 8;
        SlowTick();
    } else {
        --SlowTickCountdown;
    }

    const TLocalTime local = services_.Clock.Now();
    const TClockTime now = ClockTimeOf(local);
    // Elapsed time is measured on the steady clock, which no change of the wall clock moves.
    TickSteadyMilliseconds = services_.Clock.SteadyMilliseconds();
    const TClockTime steady = ClockTimeOfSteady(TickSteadyMilliseconds);

    // A new second, or a wall clock that jumped by whole minutes (a resume, a setting by hand)
    // into the second last drawn.
    const TClockTime shown = face_.FaceTime();
    if (FaceUpdatesEnabled &&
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
}

void TClock::DrawModeDisplay(TClockTime now, TClockTime steady) {
    switch (CurrentMode) {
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
    if (cd_.CDPlayState() != 0)
        cd_.FollowCDPlayback();
    ReportingErrors([this] { media_.FollowMediaPlayback(); });
    if (CurrentMode == cmCDPlayer)
        cd_.RefreshCDMode();
    else if (CurrentMode == cmMediaPlayer)
        media_.RefreshMediaMode();
}

void TClock::CheckModeMenuItem(std::uint8_t mode) {
    TMenuItem* items[] = {&Alarm1, &Stopwatch1, &Timer2, &CDPlayer1, &Player};
    for (TMenuItem* item : items)
        item->Checked = false;
    if (mode >= cmAlarm && mode <= cmMediaPlayer)
        items[mode - cmAlarm]->Checked = true;
}

// A mode switch stops nothing: the alarm, stopwatch and countdown keep running in every mode,
// and a CD or file that is playing keeps playing.
void TClock::SwitchToClockMode(TClockMode mode) {
    if (CurrentMode == cmCDPlayer || CurrentMode == cmMediaPlayer) {
        ButtonSet = 0;
        bar_.ClearButtonBar();
        bar_.buttonsPaint();
        if (CurrentMode == cmCDPlayer)
            cd_.ReleaseCDPlayer();
        else
            media_.ReleaseMediaPlayer();
    }
    CurrentMode = mode;
    UpdateModeLabels();
    CheckModeMenuItem(mode);
    UpdateShutdownSymbol();
}

void TClock::Alarm1Click() {
    SwitchToClockMode(cmAlarm);
}

void TClock::Stopwatch1Click() {
    SwitchToClockMode(cmStopwatch);
}

void TClock::Timer2Click() {
    SwitchToClockMode(cmTimer);
}
