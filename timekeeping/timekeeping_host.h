// What the clock modes ask of the window around them. The alarm, the stopwatch and the countdown
// change their own state and say here what is to be shown; the window draws it.
#pragma once

#include "timekeeping/clock_time.h"

#include <cstdint>

class TimekeepingHost {
public:
    // The alarm symbol on the face, lit or erased.
    virtual void DrawAlarmSymbol(bool on) = 0;
    // A time on the secondary display, in one of its styles (see TSecondaryDisplay).
    virtual void DrawSmallDisplay(TClockTime time, std::uint8_t style) = 0;
    // The mode and track captions and the current mode's resting display, shown afresh.
    virtual void UpdateModeLabels() = 0;
    // Hands over to the events runner library; false when it could not be called.
    virtual bool CallEventsRunner() = 0;

protected:
    ~TimekeepingHost() = default;
};
