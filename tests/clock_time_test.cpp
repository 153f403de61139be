// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fake_clock.h"
#include "timekeeping/clock_time.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Takes plain ints so the tables stay short; the casts are needed because braces refuse a
// narrowing conversion.
TClockTime T(int h, int m, int s, int hs) {
    return {std::uint16_t(h), std::uint16_t(m), std::uint16_t(s), std::uint16_t(hs)};
}

struct Case {
    TClockTime A, B, Expected;
};

TEST(ClockTime, AddWrapsOverMidnight) {
    // In the largest sum each field carries once: 99 + 99 = 198 leaves 98, 59 + 59 + 1 = 119
    // leaves 59, and 23 + 23 + 1 = 47 leaves 23.
    const Case cases[] = {
        {T(23, 59, 59, 99), T(0, 0, 0, 1), T(0, 0, 0, 0)},
        {T(22, 30, 0, 0), T(2, 0, 0, 0), T(0, 30, 0, 0)},
        {T(23, 59, 59, 99), T(23, 59, 59, 99), T(23, 59, 59, 98)}, // the largest sums
        {T(1, 2, 3, 4), T(0, 0, 0, 0), T(1, 2, 3, 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockTimeAdd(c.A, c.B), c.Expected);
}

TEST(ClockTime, SubtractBorrowsThroughAllFields) {
    // From 23:55 to 0:02 is seven minutes: 2 - 55 borrows an hour and gives 7, then 0 - 23 - 1 =
    // -24 wraps to 0.
    const Case cases[] = {
        {T(0, 0, 0, 0), T(0, 0, 0, 1), T(23, 59, 59, 99)},
        {T(0, 2, 0, 0), T(23, 55, 0, 0), T(0, 7, 0, 0)},
        {T(10, 0, 0, 0), T(9, 59, 59, 99), T(0, 0, 0, 1)},
        {T(13, 45, 12, 34), T(13, 45, 12, 34), T(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockTimeSub(c.A, c.B), c.Expected);
}

TEST(ClockTime, SubtractThenAddGivesBackTheStart) {
    // The fixed seed repeats the same sequence, so a failure can be reproduced.
    std::mt19937 random(20261215);
    auto any = [&] {
        return T(int(random() % 24), int(random() % 60), int(random() % 60), int(random() % 100));
    };
    for (int i = 0; i < 100000; ++i) {
        TClockTime a = any(), b = any();
        // Holds also where `a` is earlier than `b`, as both directions wrap at 24 hours.
        ASSERT_EQ(ClockTimeAdd(ClockTimeSub(a, b), b), a);
    }
}

TEST(ClockTime, ResultMayBeStoredIntoAnOperand) {
    TClockTime start = T(23, 0, 0, 0);
    start = ClockTimeAdd(start, T(1, 30, 0, 0));
    EXPECT_EQ(start, T(0, 30, 0, 0));
    start = ClockTimeSub(T(0, 0, 0, 0), start);
    EXPECT_EQ(start, T(23, 30, 0, 0));
}

TEST(ClockTime, LessComparesHoursFirst) {
    // Equal times are not less, as a strict order needs.
    EXPECT_FALSE(ClockTimeLess(T(10, 0, 0, 0), T(10, 0, 0, 0)));
    EXPECT_TRUE(ClockTimeLess(T(9, 59, 59, 99), T(10, 0, 0, 0)));
    EXPECT_FALSE(ClockTimeLess(T(10, 0, 0, 0), T(9, 59, 59, 99)));
    EXPECT_TRUE(ClockTimeLess(T(1, 59, 0, 0), T(2, 0, 0, 0)));
    EXPECT_TRUE(ClockTimeLess(T(5, 5, 5, 4), T(5, 5, 5, 5)));
}

TEST(ClockTime, NowRoundsMillisecondsDown) {
    FakeClock clock;
    clock.Set(2025, 3, 1, 14, 3, 7, 999);
    // Rounding 999 ms up would give 100 hundredths, beyond the field's range.
    EXPECT_EQ(ClockTimeNow(clock), T(14, 3, 7, 99));
    clock.Set(2025, 3, 1, 0, 0, 0, 9);
    EXPECT_EQ(ClockTimeNow(clock), T(0, 0, 0, 0));
}

} // namespace
