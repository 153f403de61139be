// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/program_icon.h"

#include "display/seven_segment.h"

namespace {

constexpr TColor Background = 0xC0C0C0; // silver, as the face
constexpr TColor Numbers = 0x000000;
constexpr TColor Border = 0x808080;

Canvas Tile(int size) {
    Canvas tile(size, size, IconClear);
    tile.Brush = Background;
    tile.Pen.Color = Border;
    tile.RoundRect(0, 0, size, size, size / 4, size / 4);
    return tile;
}

// "12" drawn on a canvas of its own, then only its lit pixels put on the tile: the unlit
// segments, painted in the background colour, would cut into the tile's border.
template <typename Draw> Canvas TileWithDigits(int size, Draw drawDigits) {
    Canvas tile = Tile(size);
    Canvas digits(size, size, Background);
    drawDigits(digits);
    tile.Brush = Numbers;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (digits.Pixel(x, y) == Numbers)
                tile.FillRect(x, y, x + 1, y + 1);
    return tile;
}

// A "1" lights only the right of its cell: it is set left of the middle, the "2" right of it.
Canvas SmallTile() {
    return TileWithDigits(16, [](Canvas& digits) {
        DrawSmallDigit(digits, Numbers, Background, -2, 0, 1);
        DrawSmallDigit(digits, Numbers, Background, 7, 0, 2);
    });
}

Canvas LargeTile() {
    return TileWithDigits(32, [](Canvas& digits) {
        DrawLargeDigit(digits, Numbers, Background, -3, 4, 1);
        DrawLargeDigit(digits, Numbers, Background, 13, 4, 2);
    });
}

} // namespace

Canvas DrawProgramIcon(int size) {
    const Canvas tile = size % 32 == 0 ? LargeTile() : SmallTile();
    const int scale = size / tile.Width() > 0 ? size / tile.Width() : 1;
    const int margin = (size - tile.Width() * scale) / 2;
    Canvas icon(size, size, IconClear);
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x) {
            icon.Brush = tile.Pixel(x, y);
            icon.FillRect(margin + x * scale, margin + y * scale, margin + (x + 1) * scale,
                          margin + (y + 1) * scale);
        }
    return icon;
}
