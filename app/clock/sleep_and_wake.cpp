// SPDX-License-Identifier: GPL-3.0-or-later
// The alerts across a suspend: wake-up timers set to the alarm's next ring, the snooze's end and
// the countdown's end, so that the computer wakes for them; whatever fell due is handled the
// moment a timer fires or the computer resumes, not at the next tick.
#include "app/clock/clock.h"
#include "platform/clock_source.h"

void TClock::MakeWakeUpTimers(bool wake) {
    wakeComputer_ = wake;
    const auto make = [this, wake](WakeUpTimer::TClockKind kind) {
        return services_.MakeWakeUpTimer(kind, wake, [this] { WakeUpTimerFired(); });
    };
    alarmWakeUp_ = make(WakeUpTimer::TClockKind::Wall);
    snoozeWakeUp_ = make(WakeUpTimer::TClockKind::Wall);
    countdownWakeUp_ = make(WakeUpTimer::TClockKind::Boot);
}

void TClock::SetWakeUpTimers() {
    if (!alarmWakeUp_)
        return;
    const TLocalTime now = services_.Clock.Now();
    const auto set = [](WakeUpTimer& timer, std::optional<std::int64_t> at) {
        if (at)
            timer.SetAt(*at);
        else
            timer.Cancel();
    };
    const auto wall = [this](std::optional<TLocalTime> at) -> std::optional<std::int64_t> {
        if (!at)
            return std::nullopt;
        return services_.Clock.EpochMilliseconds(*at);
    };
    set(*alarmWakeUp_, wall(alarm_.NextAlarm(now)));
    set(*snoozeWakeUp_, wall(alarm_.SnoozeEnd(now)));
    set(*countdownWakeUp_, countdown_.TimerEnd(services_.Clock.SteadyMilliseconds()));
}

// A tick out of turn does what any tick does: the face, the alerts due, the mode's display.
void TClock::WakeUpTimerFired() {
    Timer1Timer();
    SetWakeUpTimers();
}

void TClock::AfterResume() {
    WakeUpTimerFired();
}

void TClock::BeforeSleep() {
    SetWakeUpTimers();
}

void TClock::TimeZoneChanged() {
    SetWakeUpTimers();
}

void TClock::NoticeSnooze() {
    alarm_.AlarmSnooze();
    SetWakeUpTimers();
}

void TClock::NoticeStop(bool ofAlarm) {
    if (ofAlarm)
        alarm_.AlarmStop();
    else
        alerts_.StopSound();
    SetWakeUpTimers();
}
