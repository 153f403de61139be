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
    }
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

void TAlarm::DrawIdleDisplay() {
    if (AlarmState_ < 2)
        host_.DrawSmallDisplay(AlarmTime_, 11);
}

// The alarm goes off when its time lies after the previous armed tick and no later than this
// one. The previous tick is left out, or a tick landing exactly on the alarm time would sound it
// a second time on the next tick. From one day to the next the interval runs across midnight,
// so an alarm at 00:00 goes off too; a clock set back on the same day gives no interval at all,
// and ticks a whole day or more apart give the interval between their times of day. After a
// pause in the armed ticks it reaches back over the whole gap. The first armed tick has nothing
// to reach back to: its interval is its own instant, or a first tick exactly on the alarm time
// would miss it for the day. Whatever the clock does, the alarm goes off once a day, until it is
// edited.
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
        alerts_.AnnounceAlert("Alarm " + HoursMinutesText(AlarmTime_), AlarmAction_,
                              TDesktopNotice::Urgency::Critical);
        alerts_.PerformAlert(AlarmAction_, AlarmWaveFile_, 3);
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
    if (host_.CallEventsRunner())
        IniWriteValue("Common", "EventDate", TodayShortDate(), "");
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
