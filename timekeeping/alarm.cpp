// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm, the hourly gong and the daily events.
#include "timekeeping/alarm.h"

#include "platform/clock_source.h"
#include "settings/ini_sys.h"
#include "timekeeping/alerts.h"
#include "timekeeping/digit_editor.h"
#include "timekeeping/timekeeping_host.h"

#include <ctime>
#include <langinfo.h>

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kDayMs = 24 * 60 * kMinuteMs;

} // namespace

void TAlarm::SetAlarmAlert(TAlertAction action, std::string waveFile) {
    AlarmAction_ = action;
    AlarmWaveFile_ = std::move(waveFile);
}

void TAlarm::SetGongAlert(TAlertAction action, std::string waveFile) {
    GongAction_ = action;
    GongWaveFile_ = std::move(waveFile);
}

void TAlarm::SetEvents(bool enabled, std::uint16_t delay, bool checkOnce) {
    EventsEnabled_ = enabled;
    EventDelay_ = delay;
    CheckOnce_ = CheckOnce_ || checkOnce;
}

void TAlarm::AlarmReadClick() {
    if (AlarmState_ == asOff) {
        AlarmState_ = asArmed;
        host_.DrawAlarmSymbol(true);
    } else if (AlarmState_ == asArmed) {
        AlarmState_ = asOff;
        host_.DrawAlarmSymbol(false);
        EndSnooze();
    }
}

// Like the alarm, the snooze ends at a time of the wall clock.
void TAlarm::AlarmSnooze() {
    alerts_.StopSound();
    const TLocalTime now = clock_.Now();
    const std::int64_t end = ClockTimeMilliseconds(ClockTimeOf(now)) + SnoozeMinutes_ * kMinuteMs;
    SnoozeUntil_ = ClockTimeOfSteady(end);
    SnoozeDay_ = DayNumber(now) + std::int32_t(end / kDayMs);
    alerts_.Notify({"Alarm " + HoursMinutesText(AlarmTime_) + " snoozed until " +
                        HoursMinutesText(SnoozeUntil_),
                    {},
                    TDesktopNotice::Urgency::Normal,
                    true,
                    false,
                    true});
    host_.UpdateModeLabels();
}

void TAlarm::AlarmStop() {
    alerts_.StopSound();
    EndSnooze();
}

void TAlarm::EndSnooze() {
    if (!SnoozeDay_)
        return;
    SnoozeDay_.reset();
    host_.UpdateModeLabels();
}

void TAlarm::CheckSnooze(TClockTime now, std::int32_t today) {
    if (!SnoozeDay_)
        return;
    const std::int64_t late = (today - *SnoozeDay_) * kDayMs + ClockTimeMilliseconds(now) -
                              ClockTimeMilliseconds(SnoozeUntil_);
    if (late < 0)
        return;
    EndSnooze();
    if (late > alerts_.LateLimit())
        alerts_.Missed("Alarm " + HoursMinutesText(AlarmTime_) + " snoozed until " +
                       HoursMinutesText(SnoozeUntil_));
    else
        Ring();
}

void TAlarm::Ring() {
    alerts_.AnnounceAlert("Alarm " + HoursMinutesText(AlarmTime_), AlarmAction_,
                          TDesktopNotice::Urgency::Critical, true);
    alerts_.PerformAlert(AlarmAction_, AlarmWaveFile_, 3);
}

// Closing the editor saves the time and always arms the alarm.
void TAlarm::AlarmSelectClick() {
    if (AlarmState_ == asOff || AlarmState_ == asArmed) {
        AlarmState_ = asEditHourTens;
        return;
    }
    if (SelectNextDigit(AlarmState_, AlarmTime_))
        return;
    AlarmRangDay_.reset(); // a new alarm time goes off today, even if the old one has
    AlarmState_ = asArmed;
    host_.DrawAlarmSymbol(true);
    IniWriteValue("Common", "Alarm", std::to_string(AlarmTime_.Hour),
                  std::to_string(AlarmTime_.Minute));
    host_.DrawSmallDisplay(AlarmTime_, 11);
}

// Up and down never draw; the next tick shows the new value.
void TAlarm::AlarmUpClick() {
    StepEditedDigit(AlarmTime_, AlarmState_, true);
}

void TAlarm::AlarmDownClick() {
    StepEditedDigit(AlarmTime_, AlarmState_, false);
}

// Blinking shows the selected digit blank in the second half of each second.
void TAlarm::DrawModeDisplay(TClockTime now) {
    if (AlarmState_ >= asEditHourTens && AlarmState_ <= asEditMinuteUnits)
        host_.DrawSmallDisplay(AlarmTime_, now.Hundredth < 50 ? std::uint8_t(AlarmState_ - 1) : 11);
}

// A snooze pending shows when the alarm rings again.
void TAlarm::DrawIdleDisplay() {
    if (AlarmState_ < 2)
        host_.DrawSmallDisplay(SnoozeDay_ ? SnoozeUntil_ : AlarmTime_, 11);
}

// The alarm goes off when its time lies after the previous armed tick and no later than this
// one. The previous tick is left out, or a tick landing exactly on the alarm time would sound it
// a second time on the next tick. From one day to the next the interval runs across midnight,
// so an alarm at 00:00 goes off too; a clock set back on the same day gives no interval at all,
// and ticks a whole day or more apart give the interval between their times of day. After a
// pause in the armed ticks it reaches back over the whole gap. The first armed tick has nothing
// to reach back to: its interval is its own instant, or a first tick exactly on the alarm time
// would miss it for the day. Whatever the clock does, the alarm goes off once a day, until it is
// edited. Found later than the late limit (the computer slept through it), it is only listed as
// missed.
void TAlarm::CheckAlarm(TClockTime now, std::int32_t today) {
    if (AlarmState_ != asArmed)
        return;
    bool due = false;
    std::int32_t dueDay = today;
    if (!AlarmLastDay_) {
        due = now == AlarmTime_;
    } else if (today == *AlarmLastDay_ + 1 && ClockTimeLess(now, AlarmLastTime_)) {
        const bool beforeMidnight = ClockTimeLess(AlarmLastTime_, AlarmTime_);
        due = beforeMidnight || !ClockTimeLess(now, AlarmTime_);
        if (beforeMidnight)
            dueDay = *AlarmLastDay_;
    } else {
        due = !ClockTimeLess(now, AlarmTime_) && ClockTimeLess(AlarmLastTime_, AlarmTime_);
    }
    if (due && AlarmRangDay_ != dueDay) {
        AlarmRangDay_ = dueDay;
        if (ClockTimeMilliseconds(ClockTimeSub(now, AlarmTime_)) > alerts_.LateLimit())
            alerts_.Missed("Alarm " + HoursMinutesText(AlarmTime_));
        else
            Ring();
    }
    AlarmLastTime_ = now;
    AlarmLastDay_ = today;
}

// Minutes that go down mean a new hour, or a clock set back.
void TAlarm::CheckGong(TClockTime now) {
    if (now.Minute < GongLastMinute_ && (GongAction_ == aaWave || GongAction_ == aaSpeaker))
        alerts_.PerformAlert(GongAction_, GongWaveFile_, 2);
    GongLastMinute_ = std::uint8_t(now.Minute);
}

// The events are marked done before the call: the runner may show a window, and a slow tick
// nested in its event loop must not start it again. A runner that cannot be called has not
// carried out the day's events, so their date is not stored then.
void TAlarm::RunDueEvents() {
    ++EventDelayCount_;
    if (EventDelayCount_ <= EventDelay_)
        return;
    EventsDone_ = true;
    host_.CallEventsRunner([this] { IniWriteValue("Common", "EventDate", TodayShortDate(), ""); });
}

std::optional<TLocalTime> TAlarm::NextAlarm(const TLocalTime& now) const {
    if (AlarmState_ != asArmed)
        return std::nullopt;
    TLocalTime next = now;
    const TClockTime time = ClockTimeOf(now);
    const bool rangToday = AlarmRangDay_ == DayNumber(now);
    if (rangToday || ClockTimeLess(AlarmTime_, time))
        ++next.Day; // ClockSource::EpochMilliseconds takes a day past the month's end
    next.Hour = AlarmTime_.Hour;
    next.Minute = AlarmTime_.Minute;
    next.Second = 0;
    next.Millisecond = 0;
    return next;
}

std::optional<TLocalTime> TAlarm::SnoozeEnd(const TLocalTime& now) const {
    if (!SnoozeDay_)
        return std::nullopt;
    TLocalTime end = now;
    end.Day += *SnoozeDay_ - DayNumber(now);
    end.Hour = SnoozeUntil_.Hour;
    end.Minute = SnoozeUntil_.Minute;
    end.Second = SnoozeUntil_.Second;
    end.Millisecond = SnoozeUntil_.Hundredth * 10;
    return end;
}

std::string TAlarm::TodayShortDate() const {
    const TLocalTime today = clock_.Now();
    tm date{};
    date.tm_year = today.Year - 1900;
    date.tm_mon = today.Month - 1;
    date.tm_mday = today.Day;
    timegm(&date); // fills in the weekday and the day of the year
    char text[128];
    const std::size_t length = strftime(text, sizeof text, ShortDateFormat_.c_str(), &date);
    return std::string(text, length);
}

std::string TAlarm::LocaleShortDateFormat() {
    return nl_langinfo(D_FMT);
}
