// SPDX-License-Identifier: GPL-3.0-or-later
// A millisecond counter for timed waits.
#pragma once

#include <cstdint>

class TickCounter {
public:
    virtual ~TickCounter() = default;
    // Milliseconds since an arbitrary start; wraps around at 2^32, so only differences count.
    virtual std::uint32_t Milliseconds() const = 0;
    // Gives the processor away for about a millisecond inside a wait loop.
    virtual void Pause() const = 0;
};

// The system's monotonic clock.
const TickCounter& SystemTicks();
