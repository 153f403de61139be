// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own bitmap fonts. Their glyph tables are compiled in, so text comes out the same
// pixels on every machine whatever fonts it has installed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One font: glyphs for the characters U+0000 to U+017F (ASCII, Latin-1 and Latin Extended-A) and
// the other characters of the Central European code page 1250. Characters without a glyph of
// their own, control characters among them, show a hollow box.
struct BitmapFont {
    // Glyphs below this index are those of the code point of the same number.
    static constexpr char32_t DirectGlyphs = 0x180;

    int Rows;                    // rows of every glyph, top row first
    int Descent;                 // of those, the rows below the baseline
    const std::uint8_t* Advance; // per glyph: pixels from it to the next, spacing included
    const std::uint8_t* Bits;    // per glyph, Rows bytes; bit 7 is the leftmost column
    // The code points of the glyphs from DirectGlyphs on, ascending.
    std::span<const char32_t> ExtraCodePoints;

    int GlyphAdvance(char32_t c) const { return Advance[Glyph(c)]; }
    std::uint8_t RowBits(char32_t c, int row) const { return Bits[Glyph(c) * Rows + row]; }

private:
    // The glyph's index; that of code point 0, a box, for characters the font lacks.
    std::size_t Glyph(char32_t c) const;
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
