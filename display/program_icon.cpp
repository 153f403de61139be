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

Canvas SmallTile() {
    Canvas tile = Tile(16);
    DrawSmallDigit(tile, Numbers, Background, 1, 0, 1);
    DrawSmallDigit(tile, Numbers, Background, 8, 0, 2);
    return tile;
}

Canvas LargeTile() {
    Canvas tile = Tile(32);
    DrawLargeDigit(tile, Numbers, Background, 3, 4, 1);
    DrawLargeDigit(tile, Numbers, Background, 17, 4, 2);
    return tile;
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
