// SPDX-License-Identifier: GPL-3.0-or-later
// How the tick keeps its time, from the readings that every tick takes anyway. Under the logging
// category "chronella.tick", off unless asked for
// (QT_LOGGING_RULES="chronella.tick.debug=true"), each tick reports the time since the tick
// before, how much later it ran than it was due (or what made it run at once), the wall-clock
// time it read and whether it drew a new second on the face:
//   chronella.tick: tick 1000 ms after the last, 1 ms late, at 09:05:07.003, face drawn
//   chronella.tick: tick 412 ms after the last, at once (zone changed), at 14:05:07.415, ...
// Otherwise a tick costs a stored number and a flag test.
#pragma once

#include <cstdint>

struct TTickResult;

class TickTimes {
public:
    // The timer was armed for a tick at this reading of the steady clock.
    void Due(std::int64_t steadyMilliseconds) { due_ = steadyMilliseconds; }
    // A tick ran; `atOnce` says why it ran before its time, null when it came at its time.
    void Ticked(const TTickResult& tick, const char* atOnce);

private:
    std::int64_t due_ = -1;  // the armed tick's time, or -1 before the timer was first armed
    std::int64_t last_ = -1; // the reading of the tick before, or -1 when there was none
};
