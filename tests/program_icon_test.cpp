// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon at the icon theme's sizes.
#include "display/program_icon.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr TColor Border = 0x808080;
constexpr TColor Numbers = 0x000000;

TEST(ProgramIcon, ATileWithItsBorderWholeAndTheDigitsInside) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const Canvas icon = DrawProgramIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        EXPECT_EQ(icon.Pixel(0, 0), IconClear) << size; // rounded corners show through
        EXPECT_EQ(icon.Pixel(size - 1, size - 1), IconClear) << size;
        // The tile's straight edges, between its rounded corners, are all border.
        int left = 0;
        while (icon.Pixel(left, size / 2) == IconClear)
            ++left;
        for (int y = size / 3; y < size - size / 3; ++y) {
            EXPECT_EQ(icon.Pixel(left, y), Border) << size << " at row " << y;
            EXPECT_EQ(icon.Pixel(size - 1 - left, y), Border) << size << " at row " << y;
            EXPECT_EQ(icon.Pixel(y, left), Border) << size << " at column " << y;
            EXPECT_EQ(icon.Pixel(y, size - 1 - left), Border) << size << " at column " << y;
        }
        // The digits' lit pixels lie on both halves, about the middle.
        int litLeft = size, litRight = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.Pixel(x, y) == Numbers) {
                    litLeft = std::min(litLeft, x);
                    litRight = std::max(litRight, x);
                }
        ASSERT_GE(litRight, 0) << size;
        EXPECT_LE(std::abs((litLeft + litRight + 1) - size), size / 8 + 1)
            << size << ": digits from " << litLeft << " to " << litRight;
    }
}

} // namespace
