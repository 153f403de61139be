// SPDX-License-Identifier: GPL-3.0-or-later
// How late the tick runs, from the steady clock reading that every tick takes anyway. Under the
// logging category "chronella.tick", off unless asked for
// (QT_LOGGING_RULES="chronella.tick.debug=true"), each tick reports the time since the tick
// before and how much longer that was than the timer's interval; otherwise a tick costs a
// stored number and a flag test.
#pragma once

#include <cstdint>

class TickTimes {
public:
    // The timer started with this interval: the next tick has no tick before it to follow.
    void Started(int intervalMilliseconds);
    // A tick read the steady clock at `steadyMilliseconds`.
    void Ticked(std::int64_t steadyMilliseconds);

private:
    int interval_ = 0;
    std::int64_t last_ = -1; // the reading of the tick before, or -1 when there was none
};
