// SPDX-License-Identifier: GPL-3.0-or-later
// Lets a test put a clock mode straight into a state that would take many steps to reach; the
// test then checks the behaviour through the component's own functions.
#pragma once

#include "timekeeping/alarm.h"
#include "timekeeping/countdown.h"
#include "timekeeping/stopwatch.h"

struct TimekeepingPeer {
    static std::uint8_t& AlarmState(TAlarm& a) { return a.AlarmState_; }
    static TClockTime& AlarmTime(TAlarm& a) { return a.AlarmTime_; }
    static std::uint8_t& StopwatchState(TStopwatch& s) { return s.StopwatchState_; }
    static TClockTime& StopwatchElapsed(TStopwatch& s) { return s.StopwatchElapsed_; }
    static std::uint8_t& TimerState(TCountdown& c) { return c.TimerState_; }
    static TClockTime& TimerSet(TCountdown& c) { return c.TimerSet_; }
    static TClockTime& TimerPaused(TCountdown& c) { return c.TimerPaused_; }
};
