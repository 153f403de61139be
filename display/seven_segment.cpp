// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/seven_segment.h"

#include <array>
#include <cstddef>

namespace {

// Lit segments per value, bit 0 for segment a up to bit 6 for segment g.
constexpr std::array<std::uint8_t, 10> kLitSegments = {
    0b0111111, // 0: a b c d e f
    0b0000110, // 1: b c
    0b1011011, // 2: a b d e g
    0b1001111, // 3: a b c d g
    0b1100110, // 4: b c f g
    0b1101101, // 5: a c d f g
    0b1111101, // 6: a c d e f g
    0b0000111, // 7: a b c
    0b1111111, // 8: all
    0b1101111, // 9: a b c d f g
};

// Segments a to g as open polylines relative to the digit's origin. With the end point of a
// polyline left out, each large segment is a bevelled bar three pixels thick and each small one
// a bar two pixels thick; no two segments of a size share a pixel.
template <std::size_t N> using Segments = std::array<std::array<TPoint, N>, 7>;

constexpr Segments<6> kLargeSegments = {{
    {{{1, 1}, {9, 1}, {8, 2}, {2, 2}, {3, 3}, {8, 3}}},
    {{{11, 2}, {11, 10}, {10, 9}, {10, 3}, {9, 4}, {9, 9}}},
    {{{11, 12}, {11, 20}, {10, 19}, {10, 13}, {9, 14}, {9, 19}}},
    {{{1, 21}, {9, 21}, {8, 20}, {2, 20}, {3, 19}, {8, 19}}},
    {{{-1, 12}, {-1, 20}, {0, 19}, {0, 13}, {1, 14}, {1, 19}}},
    {{{-1, 2}, {-1, 10}, {0, 9}, {0, 3}, {1, 4}, {1, 9}}},
    {{{2, 10}, {8, 10}, {9, 11}, {1, 11}, {2, 12}, {9, 12}}},
}};

constexpr Segments<4> kSmallSegments = {{
    {{{1, 1}, {5, 1}, {4, 2}, {1, 2}}},
    {{{6, 2}, {6, 6}, {5, 5}, {5, 2}}},
    {{{6, 8}, {6, 13}, {5, 12}, {5, 9}}},
    {{{1, 14}, {5, 14}, {4, 13}, {1, 13}}},
    {{{0, 8}, {0, 13}, {1, 12}, {1, 9}}},
    {{{0, 2}, {0, 6}, {1, 5}, {1, 2}}},
    {{{2, 7}, {4, 7}, {4, 8}, {1, 8}}},
}};

// Leaves the pen in segment g's colour.
template <std::size_t N>
void DrawDigit(Canvas& surface, const Segments<N>& segments, TColor numbers, TColor background,
               int x, int y, std::uint8_t value) {
    const std::uint8_t lit = value < kLitSegments.size() ? kLitSegments[value] : 0;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        std::array<TPoint, N> points;
        for (std::size_t i = 0; i < N; ++i)
            points[i] = {x + segments[s][i].X, y + segments[s][i].Y};
        surface.Pen.Color = (lit >> s) & 1 ? numbers : background;
        surface.Polyline(points);
    }
}

} // namespace

void DrawLargeDigit(Canvas& plocha, TColor numbers, TColor background, int x, int y,
                    std::uint8_t value) {
    DrawDigit(plocha, kLargeSegments, numbers, background, x, y, value);
}

void DrawSmallDigit(Canvas& surface, TColor numbers, TColor background, int x, int y,
                    std::uint8_t value) {
    DrawDigit(surface, kSmallSegments, numbers, background, x, y, value);
}
