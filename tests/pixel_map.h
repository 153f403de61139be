// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a region of a canvas as an ASCII map, one text row per pixel row joined with '\n',
// so pixel tests can compare whole pictures that a reader checks by eye.
#pragma once

#include "graphics/canvas.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Each pixel as the character of the first legend colour it equals, else as `other`. The region
// may reach outside the canvas; pixels there read as colour 0.
inline std::string PixelMap(const Canvas& canvas, int x0, int y0, int w, int h,
                            std::initializer_list<std::pair<TColor, char>> legend,
                            char other = '.') {
    std::string map;
    for (int y = y0; y < y0 + h; ++y) {
        if (y != y0)
            map += '\n';
        for (int x = x0; x < x0 + w; ++x) {
            char c = other;
            for (const auto& [color, mark] : legend) {
                if (canvas.Pixel(x, y) == color) {
                    c = mark;
                    break;
                }
            }
            map += c;
        }
    }
    return map;
}

// 'X' for pixels of colour `lit`, '.' for any other.
inline std::string PixelMap(const Canvas& canvas, int x0, int y0, int w, int h, TColor lit) {
    return PixelMap(canvas, x0, y0, w, h, {{lit, 'X'}});
}

// Joins expected rows with '\n', the form PixelMap returns.
inline std::string Rows(std::initializer_list<std::string_view> rows) {
    std::string map;
    bool first = true;
    for (std::string_view row : rows) {
        if (!first)
            map += '\n';
        map += row;
        first = false;
    }
    return map;
}
