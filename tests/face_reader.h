// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the time and date back from a picture of the face by looking at one pixel in the middle
// of each segment, so whole-program tests can compare what is shown with the clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

struct ReadFace {
    int Hour = -1, Minute = -1, Second = -1, Day = -1, Month = -1; // -1: not a digit
};

namespace face_reader {

struct Probe {
    int X, Y;
};
// The middle of segments a..g relative to a digit's origin.
constexpr std::array<Probe, 7> kLarge = {
    {{5, 2}, {10, 6}, {10, 16}, {5, 20}, {0, 16}, {0, 6}, {5, 11}}};
constexpr std::array<Probe, 7> kSmall = {
    {{3, 1}, {6, 4}, {6, 11}, {3, 14}, {0, 11}, {0, 4}, {3, 7}}};
// Lit segments a..g as bits 0..6 for 0..9.
constexpr std::array<std::uint8_t, 10> kPatterns = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A digit value, 0 for a blank (the face blanks leading zeros), -1 for anything else.
inline int Digit(const std::function<bool(int, int)>& lit, int x, int y,
                 const std::array<Probe, 7>& probes) {
    std::uint8_t bits = 0;
    for (int s = 0; s < 7; ++s)
        if (lit(x + probes[std::size_t(s)].X, y + probes[std::size_t(s)].Y))
            bits |= std::uint8_t(1 << s);
    if (bits == 0)
        return 0;
    for (int v = 0; v < 10; ++v)
        if (kPatterns[std::size_t(v)] == bits)
            return v;
    return -1;
}

} // namespace face_reader

// `lit(x, y)` tells whether the face pixel at (x, y) is in the digits' colour.
inline ReadFace ReadFaceDigits(const std::function<bool(int, int)>& lit) {
    using namespace face_reader;
    auto pair = [&](int tensX, int unitsX, int y, const std::array<Probe, 7>& probes) {
        int tens = Digit(lit, tensX, y, probes), units = Digit(lit, unitsX, y, probes);
        return tens < 0 || units < 0 ? -1 : tens * 10 + units;
    };
    ReadFace face;
    face.Hour = pair(10, 25, 10, kLarge);
    face.Minute = pair(46, 61, 10, kLarge);
    face.Second = pair(78, 88, 17, kSmall);
    face.Day = pair(110, 120, 17, kSmall);
    face.Month = pair(132, 141, 17, kSmall);
    return face;
}
