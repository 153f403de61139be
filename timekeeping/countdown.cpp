// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/countdown.h"

#include "settings/ini_sys.h"
#include "timekeeping/alerts.h"
#include "timekeeping/digit_editor.h"
#include "timekeeping/timekeeping_host.h"

#include <string>

void TCountdown::SetTimerAlert(TAlertAction action, std::string waveFile) {
    TimerAction_ = action;
    TimerWaveFile_ = std::move(waveFile);
}

void TCountdown::TimerReadClick() {
    const TClockTime now = ClockTimeSteady(clock_);
    if (TimerState_ == tsIdle) {
        TimerStart_ = now;
        TimerState_ = tsRunning;
    } else if (TimerState_ == tsRunning) {
        // Between the moment of running out and the tick that notices it nothing is left; the
        // remaining time must not wrap round to nearly 24 hours.
        const TClockTime elapsed = ClockTimeSub(now, TimerStart_);
        TimerPaused_ =
            ClockTimeLess(TimerSet_, elapsed) ? TClockTime{} : ClockTimeSub(TimerSet_, elapsed);
        TimerState_ = tsPaused;
    } else if (TimerState_ == tsPaused) {
        TimerStart_ = ClockTimeAdd(ClockTimeSub(TimerPaused_, TimerSet_), now);
        TimerState_ = tsRunning;
    }
}

// The editor opens only from idle and closes back to idle without starting the countdown.
void TCountdown::TimerSelectClick() {
    switch (TimerState_) {
    case tsIdle:
        TimerState_ = tsEditHourTens;
        break;
    case tsPaused:
        TimerState_ = tsIdle;
        host_.UpdateModeLabels();
        break;
    case tsEditHourTens:
    case tsEditHourUnits:
    case tsEditMinuteTens:
    case tsEditMinuteUnits:
        if (SelectNextDigit(TimerState_, TimerSet_))
            break;
        TimerState_ = tsIdle;
        IniWriteValue("Common", "Timer", std::to_string(TimerSet_.Hour),
                      std::to_string(TimerSet_.Minute));
        host_.DrawSmallDisplay(TimerSet_, 0);
        break;
    default: // running or run out
        host_.UpdateModeLabels();
        break;
    }
}

// Up and down never draw; the next tick shows the new value.
void TCountdown::TimerUpClick() {
    StepEditedDigit(TimerSet_, TimerState_, true);
}

void TCountdown::TimerDownClick() {
    StepEditedDigit(TimerSet_, TimerState_, false);
}

// A reloading countdown starts its next period where the last one ended, not at the tick that
// noticed the end, so the periods do not drift; periods that ended while the computer slept are
// passed over, only the last end counts. A countdown of zero length has no period to start
// again: reloaded, it would run out and alert on every tick, so it runs out once. An end found
// later than the late limit is only listed as missed, with the time it came.
void TCountdown::CheckTimerExpiry(TClockTime now) {
    if (TimerState_ != tsRunning)
        return;
    const TClockTime elapsed = ClockTimeSub(now, TimerStart_);
    if (!ClockTimeLess(TimerSet_, elapsed))
        return;
    std::int64_t late = ClockTimeMilliseconds(ClockTimeSub(elapsed, TimerSet_));
    if (TimerReload_ && TimerSet_ != TClockTime{}) {
        const std::int64_t period = ClockTimeMilliseconds(TimerSet_);
        const std::int64_t passedOver = late / period;
        late -= passedOver * period;
        TimerStart_ = ClockTimeAdd(TimerStart_, ClockTimeOfSteady((passedOver + 1) * period));
    } else {
        TimerState_ = tsRunOut;
    }
    const std::string name = "Countdown " + DurationText(TimerSet_) + " ended";
    if (late > alerts_.LateLimit()) {
        const TClockTime ended = ClockTimeSub(ClockTimeNow(clock_), ClockTimeOfSteady(late));
        alerts_.Missed(name + " at " + HoursMinutesText(ended));
        return;
    }
    alerts_.AnnounceAlert(name, TimerAction_, TDesktopNotice::Urgency::Normal);
    alerts_.PerformAlert(TimerAction_, TimerWaveFile_, 1);
}

std::optional<std::int64_t> TCountdown::TimerEnd(std::int64_t steadyNow) const {
    if (TimerState_ != tsRunning)
        return std::nullopt;
    const TClockTime elapsed = ClockTimeSub(ClockTimeOfSteady(steadyNow), TimerStart_);
    // The period is over once more than its length has passed: a hundredth more.
    return steadyNow + ClockTimeMilliseconds(TimerSet_) - ClockTimeMilliseconds(elapsed) + 10;
}

// The open editor blinks its selected digit blank in the second half of each second.
void TCountdown::DrawModeDisplay(TClockTime now) {
    if (TimerState_ == tsRunning) {
        host_.DrawSmallDisplay(Remaining(now), 0);
    } else if (TimerState_ == tsPaused) {
        host_.DrawSmallDisplay(TimerPaused_, 0);
    } else if (TimerState_ >= tsEditHourTens && TimerState_ <= tsEditMinuteUnits) {
        host_.DrawSmallDisplay(TimerSet_, now.Hundredth < 50 ? std::uint8_t(TimerState_ - 1) : 11);
    } else if (TimerState_ == tsRunOut) {
        TimerPaused_ = TClockTime{};
        TimerState_ = tsPaused;
    }
}

bool TCountdown::MovesBetweenSeconds(TClockTime now) const {
    if (TimerState_ >= tsEditHourTens && TimerState_ <= tsEditMinuteUnits)
        return true;
    return TimerState_ == tsRunning && Remaining(now).Hour == 0;
}

bool TCountdown::EndsWithinASecond(TClockTime now) const {
    const TClockTime left = Remaining(now);
    return TimerState_ == tsRunning && left.Hour == 0 && left.Minute == 0 && left.Second == 0;
}

void TCountdown::DrawIdleDisplay() {
    if (TimerState_ == tsIdle)
        host_.DrawSmallDisplay(TimerSet_, 0);
}
