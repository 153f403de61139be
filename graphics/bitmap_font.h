// The program's own bitmap fonts. Their glyph tables are compiled in, so text comes out the same
// pixels on every machine whatever fonts it has installed.
#pragma once

#include <cstdint>
#include <string_view>

// One font: a glyph for each of the 256 byte values, read as Central European (code page 1250)
// text. Bytes without a glyph of their own, control bytes among them, show a hollow box.
struct BitmapFont {
    int Rows;                    // rows of every glyph, top row first
    int Descent;                 // of those, the rows below the baseline
    const std::uint8_t* Advance; // per byte: pixels from this glyph to the next, spacing included
    const std::uint8_t* Bits;    // per byte, Rows bytes; bit 7 is the leftmost column

    int GlyphAdvance(unsigned char c) const { return Advance[c]; }
    std::uint8_t RowBits(unsigned char c, int row) const { return Bits[c * Rows + row]; }
};

// The small proportional font (about 6 pixels high) and the 13-pixel "System" font.
extern const BitmapFont kSmallFont;
extern const BitmapFont kSystemFont;

// "Small fonts", "Small font", "Small Font" and "Small Fonts" (in any letter case) name the
// small font; every other face name the "System" font.
const BitmapFont& FontForName(std::string_view faceName);

// The height in pixels of a text cell: a size in points as a 96-dpi desktop converts it (6 pt
// is 8 pixels); with no size, the height in pixels; with neither, the font's own rows.
int CellHeight(const BitmapFont& font, int sizePoints, int heightPixels);
