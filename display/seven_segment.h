// SPDX-License-Identifier: GPL-3.0-or-later
// Seven-segment digits in two sizes, drawn as one-pixel polylines. Every segment is painted,
// lit in the numbers colour or unlit in the background colour, so a digit replaces whatever
// digit of its size stood at the same origin; values 10 to 255 draw a blank digit.
#pragma once

#include "graphics/canvas.h"

#include <cstdint>

// Covers columns x-1 to x+11 and rows y+1 to y+21.
void DrawLargeDigit(Canvas& plocha, TColor numbers, TColor background, int x, int y,
                    std::uint8_t value);
// Covers columns x to x+6 and rows y+1 to y+14.
void DrawSmallDigit(Canvas& surface, TColor numbers, TColor background, int x, int y,
                    std::uint8_t value);
