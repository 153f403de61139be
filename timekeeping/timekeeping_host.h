// SPDX-License-Identifier: GPL-3.0-or-later
// What the clock modes ask of the window around them. The alarm, the stopwatch and the countdown
// change their own state and say here what is to be shown; the window draws it.
#pragma once

#include "platform/clock_source.h"
#include "timekeeping/clock_time.h"

#include <cstdint>
#include <functional>
#include <optional>

class TimekeepingHost {
public:
    // The alarm symbol on the face, lit or erased.
    virtual void DrawAlarmSymbol(bool on) = 0;
    // A time on the secondary display, in one of its styles (see TSecondaryDisplay).
    virtual void DrawSmallDisplay(TClockTime time, std::uint8_t style) = 0;
    // The mode and track captions and the current mode's resting display, shown afresh.
    virtual void UpdateModeLabels() = 0;
    // Hands over to the events runner library once the tick is over, so that the ticks go on
    // nested in its window as in every dialog's. `ran` follows its return; it does not follow
    // when the library could not be called.
    virtual void CallEventsRunner(std::function<void()> ran) = 0;
    // The minute of `day` (hours times 60 plus minutes) of its first reminder with a time
    // after the minute `after`; nothing when there is none or no events runner.
    virtual std::optional<int> NextTimedReminder(const TLocalTime& day, int after) = 0;
    // Has the events runner show the reminders of `day` with a time after the minute `after`
    // and up to the minute `upTo`, and the desktop's notices for them.
    virtual void ShowTimedReminders(const TLocalTime& day, int after, int upTo) = 0;
    // The same reminders came too late to be shown: lists them with the missed alerts.
    virtual void MissTimedReminders(const TLocalTime& day, int after, int upTo) = 0;

protected:
    ~TimekeepingHost() = default;
};
