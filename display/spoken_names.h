// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the drawn displays: the face's time and date, and the mode with
// what its secondary display shows, in words a person reads them with.
#pragma once

#include "timekeeping/clock_time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TLocalTime;

// "16:42, Friday 18 December 2026"
std::string SpokenFace(const TLocalTime& now);
// "Alarm 07:30, armed"; `state` an AlarmState code.
std::string SpokenAlarm(TClockTime alarmTime, std::uint8_t state);
// "Stopwatch 00:01:23 running"; `shown` the time on the display, `state` a StopwatchState code.
std::string SpokenStopwatch(TClockTime shown, std::uint8_t state);
// "Timer 00:05:00 running"; `shown` the time on the display, `state` a TimerState code.
std::string SpokenCountdown(TClockTime shown, std::uint8_t state);
// "CD 2 of 12, track 2, 01:23"; no tracks is no disc.
std::string SpokenCDPlayer(unsigned orderPos, unsigned trackCount, unsigned track,
                           TClockTime position);
// "Media player 3 of 8, song.mp3"; `entry` counts from 1, and no entries is an empty list.
std::string SpokenMediaPlayer(std::size_t entry, std::size_t count, std::string_view file);
