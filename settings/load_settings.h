// SPDX-License-Identifier: GPL-3.0-or-later
// Every setting of "clock.ini" as one record (TSettings, built of the groups in
// settings_model.h), and the load that reads the file into it. The caller fills the record with
// the values it holds, reads, and applies the result; a setting that is absent or in the wrong
// form keeps the value it had.
#pragma once

#include "settings/settings_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "Alarm" or "Timer" of "Common": hours and minutes, each only when in its range.
struct THoursMinutes {
    bool Found = false; // the key is there: the seconds and hundredths become 0
    std::optional<std::uint16_t> Hour;
    std::optional<std::uint16_t> Minute;
};

struct TMixerLockSetting {
    std::string LineName; // as written
    std::int32_t Level;   // 0 to 15
};

struct TSettings {
    TColors Colors;
    TCDPlayerSettings CD;
    TMediaPlayerSettings Media;
    TAudioSettings Audio;
    TVideoSettings Video;
    // Keys "0" to Num-1 of "MixerLock" with a number as their level, in order.
    std::vector<TMixerLockSetting> MixerLocks;
    // Section "Wave Files".
    TAlertAction AlarmAction = aaNone;
    std::string AlarmWaveFile; // "?" when the key is missing
    TAlertAction GongAction = aaNone;
    std::string GongWaveFile;
    TAlertAction TimerAction = aaNone;
    std::string TimerWaveFile;
    // "Coordinates" of "Environment".
    bool CoordinatesFound = false;
    std::optional<std::int32_t> Left;
    std::optional<std::int32_t> Top;
    std::optional<std::int32_t> TaskSpeed; // "TaskSpeed" of "System", milliseconds
    THoursMinutes AlarmTime;
    THoursMinutes TimerSet;
    bool TimerReload = false; // once on, stays on
    bool StayOnTop = false;
    std::uint16_t EventDelay = 10; // slow ticks
    bool CheckOnce = false;        // once on, stays on
    bool UseEvents = false;
    std::string EventDate;     // read only with UseEvents and CheckOnce
    bool Notifications = true; // notices on the desktop for the alerts and the reminders
    // "WakeComputer", "SnoozeMinutes" and "MissedAlertMinutes" of "System": the alarm and the
    // countdown wake a suspended computer; how long a snooze lasts; how late an alert that the
    // computer slept through may still sound (0, never). Out of range they keep their value.
    bool WakeComputer = true;
    std::uint16_t SnoozeMinutes = 5;       // 1 to 1440
    std::uint16_t MissedAlertMinutes = 10; // 0 to 1440
};

// Reads "clock.ini" in the current folder into `settings`; the mixer locks only when
// `readMixerLocks` (a mixer is present).
void ReadSettings(TSettings& settings, bool readMixerLocks);
