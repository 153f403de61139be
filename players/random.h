// SPDX-License-Identifier: GPL-3.0-or-later
// The random numbers of the shuffles: a 32-bit linear congruential sequence, seeded from the
// time of day so that every shuffle differs.
#pragma once

#include <cstdint>

class TRandom {
public:
    explicit TRandom(std::uint32_t seed = 0) : seed_(seed) {}

    // Seeds from the current time of day (UTC) in milliseconds since midnight.
    void RandomReseed();
    // A number in 0..n - 1 (0 when n is 0).
    std::uint32_t RandomBelow(std::uint32_t n);

private:
    std::uint32_t seed_;
};
