// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm with its editor, the hourly gong and the daily events: when each is due and what it
// sets off. The alarm does not draw; it tells its host what the face and the display show.
#pragma once

#include "platform/clock_source.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/modes.h"

#include <cstdint>
#include <optional>
#include <string>

class TAlerts;
class TimekeepingHost;

class TAlarm {
public:
    TAlarm(const ClockSource& clock, TAlerts& alerts, TimekeepingHost& host)
        : clock_(clock), alerts_(alerts), host_(host) {}
    TAlarm(const TAlarm&) = delete;
    TAlarm& operator=(const TAlarm&) = delete;

    // ---- The tick ----
    // `today` is the DayNumber of the tick's reading, which tells a night that passed from a
    // clock set back.
    void CheckAlarm(TClockTime now, std::int32_t today);
    void CheckGong(TClockTime now);
    // The slow tick's part while the events are enabled and not yet done.
    void RunDueEvents();
    // The Alarm mode's share of the tick: the open editor blinks its selected digit.
    void DrawModeDisplay(TClockTime now);
    // The display while the Alarm mode rests (the editor closed): the alarm time.
    void DrawIdleDisplay();
    // Whether the Alarm mode's display changes between seconds: the open editor blinks.
    bool MovesBetweenSeconds() const { return AlarmState_ >= asEditHourTens; }

    // The tick: a snoozed alarm rings again when the snooze's end has come.
    void CheckSnooze(TClockTime now, std::int32_t today);

    // ---- The alarm's notice ----
    // "Snooze": the sound stops and the alarm rings again after the snooze time.
    void AlarmSnooze();
    // "Stop": the sound stops, and a snooze pending is cancelled.
    void AlarmStop();

    // ---- The Alarm mode's buttons ----
    void AlarmReadClick();   // arm or disarm; nothing while editing
    void AlarmSelectClick(); // open, step and close the editor
    void AlarmUpClick();     // the selected digit up, while editing
    void AlarmDownClick();   // the selected digit down, while editing

    // ---- Settings ----
    void SetAlarmTime(TClockTime time) { AlarmTime_ = time; }
    void SetAlarmAlert(TAlertAction action, std::string waveFile);
    // Never aaShutdown in practice; a shut-down gong is silent.
    void SetGongAlert(TAlertAction action, std::string waveFile);
    // "SnoozeMinutes" of "System".
    void SetSnoozeMinutes(std::uint16_t minutes) { SnoozeMinutes_ = minutes; }
    // "UseEvents", "EventDelay" (slow ticks) and "CheckOnce" of "System"; once on, CheckOnce
    // stays on.
    void SetEvents(bool enabled, std::uint16_t delay, bool checkOnce);
    // The events need not run (any more) today.
    void MarkEventsDone() { EventsDone_ = true; }
    // Tests replace it to be independent of the machine's locale.
    void SetShortDateFormat(std::string format) { ShortDateFormat_ = std::move(format); }

    // ---- Queries ----
    // The local date and time of the next ring after `now` (its day may lie past the month's
    // end), for the wake-up timer; nothing while the alarm is not armed.
    std::optional<TLocalTime> NextAlarm(const TLocalTime& now) const;
    // The local date and time at which a snoozed alarm rings again (its day may lie past the
    // month's end); nothing without a snooze.
    std::optional<TLocalTime> SnoozeEnd(const TLocalTime& now) const;
    std::uint16_t SnoozeMinutes() const { return SnoozeMinutes_; }
    bool Snoozed() const { return SnoozeDay_.has_value(); }
    std::uint8_t AlarmState() const { return AlarmState_; }
    TClockTime AlarmTime() const { return AlarmTime_; }
    TAlertAction AlarmAction() const { return AlarmAction_; }
    const std::string& AlarmWaveFile() const { return AlarmWaveFile_; }
    TAlertAction GongAction() const { return GongAction_; }
    const std::string& GongWaveFile() const { return GongWaveFile_; }
    bool EventsEnabled() const { return EventsEnabled_; }
    bool EventsDone() const { return EventsDone_; }
    bool CheckOnce() const { return CheckOnce_; }
    std::uint16_t EventDelay() const { return EventDelay_; }
    std::uint16_t EventDelayCount() const { return EventDelayCount_; }
    // Today's date written with the short date format, as "EventDate" of "Common" holds it.
    std::string TodayShortDate() const;
    // The strftime pattern of the locale's short date format (nl_langinfo(D_FMT)).
    static std::string LocaleShortDateFormat();

private:
    // The alarm's notice and its alert.
    void Ring();
    void EndSnooze();

    // Tests arrange states that would take many steps to reach (tests/timekeeping_peer.h).
    friend struct TimekeepingPeer;

    const ClockSource& clock_;
    TAlerts& alerts_;
    TimekeepingHost& host_;

    std::uint8_t AlarmState_ = asOff;
    TClockTime AlarmTime_;
    TAlertAction AlarmAction_ = aaNone; // "AlarmWave" of "Wave Files"
    std::string AlarmWaveFile_;
    TAlertAction GongAction_ = aaNone; // "GongWave" of "Wave Files"
    std::string GongWaveFile_;
    TClockTime AlarmLastTime_;                 // the time of the previous armed tick
    std::optional<std::int32_t> AlarmLastDay_; // its day; none while there was no armed tick
    // The day on which the alarm time last went off, so that an hour the clock goes through twice
    // (daylight saving ending, a clock set back) sounds it once; none again once it is edited.
    std::optional<std::int32_t> AlarmRangDay_;
    std::uint16_t SnoozeMinutes_ = 5;       // "SnoozeMinutes" of "System"
    std::optional<std::int32_t> SnoozeDay_; // the day the snooze ends; none without one
    TClockTime SnoozeUntil_;                // and its time
    std::uint8_t GongLastMinute_ = 0;       // the minutes of the previous tick
    bool EventsEnabled_ = false;            // "UseEvents" of "System"
    bool EventsDone_ = false;               // the events runner has run, or need not run today
    bool CheckOnce_ = false;                // "CheckOnce" of "System": one events run a day at most
    std::uint16_t EventDelay_ = 10;         // "EventDelay" of "System", in slow ticks
    std::uint16_t EventDelayCount_ = 0;
    std::string ShortDateFormat_ = LocaleShortDateFormat();
};
