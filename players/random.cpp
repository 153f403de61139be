// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/random.h"

#include <ctime>

// Both methods share one 32-bit state: reseeding replaces it, while each draw steps it before use.
void TRandom::RandomReseed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    const auto ms = std::uint32_t(now.tv_nsec / 1'000'000);
    seed_ = ((std::uint32_t(utc.tm_hour) * 60 + std::uint32_t(utc.tm_min)) * 60 +
             std::uint32_t(utc.tm_sec)) *
                1000 +
            ms;
}

std::uint32_t TRandom::RandomBelow(std::uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    // The high half of the 64-bit product is the result: state 0x80000000 with n 10 gives 5.
    return std::uint32_t(std::uint64_t(seed_) * n >> 32);
}
