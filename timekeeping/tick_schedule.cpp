// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/tick_schedule.h"

#include <algorithm>
#include <cassert>

int TickStep(std::int32_t taskSpeed, bool somethingMoves) {
    if (taskSpeed <= 0)
        return 0;
    return somethingMoves ? std::min(taskSpeed, 1000) : 1000;
}

int NextTickDelay(int millisecond, int step) {
    assert(step > 0 && millisecond >= 0 && millisecond < 1000);
    // A reading on a step aims at the next one; at 950 with step 300, 1200 is cut to 1000, a delay
    // of 51.
    const int next = std::min((millisecond / step + 1) * step, 1000);
    return next - millisecond + kTickMargin;
}
