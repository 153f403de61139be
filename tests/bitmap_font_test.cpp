// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/bitmap_font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

// Columns 0 to the returned value - 1 hold all the glyph's ink.
int InkWidth(const BitmapFont& font, char32_t c) {
    int width = 0;
    for (int row = 0; row < font.Rows; ++row)
        for (int col = 0; col < 8; ++col)
            if (font.RowBits(c, row) & (0x80 >> col))
                width = std::max(width, col + 1);
    return width;
}

// Rows from the top ink row to the bottom one, both included; 0 for a blank glyph.
int InkHeight(const BitmapFont& font, char32_t c) {
    int top = -1;
    int bottom = -1;
    for (int row = 0; row < font.Rows; ++row) {
        if (font.RowBits(c, row) != 0) {
            if (top < 0)
                top = row;
            bottom = row;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

bool SameGlyph(const BitmapFont& font, char32_t a, char32_t b) {
    for (int row = 0; row < font.Rows; ++row)
        if (font.RowBits(a, row) != font.RowBits(b, row))
            return false;
    return font.GlyphAdvance(a) == font.GlyphAdvance(b);
}

TEST(BitmapFont, FaceNamesChooseTheSmallFontOrSystem) {
    for (std::string_view name :
         {"Small fonts", "Small font", "Small Font", "Small Fonts", "SMALL FONTS"})
        EXPECT_EQ(&FontForName(name), &kSmallFont) << name;
    for (std::string_view name : {"System", "", "Small", "Small Fontss", "Arial"})
        EXPECT_EQ(&FontForName(name), &kSystemFont) << name;
}

TEST(BitmapFont, CellHeightFollowsPointsAt96DpiOrThePixelHeight) {
    struct Case {
        const BitmapFont* font;
        int points, pixels, cell;
    };
    const Case cases[] = {
        {&kSmallFont, 6, 0, 8},           {&kSmallFont, 6, 20, 8},
        {&kSmallFont, 0, 9, 9},           {&kSystemFont, 0, 13, 13},
        {&kSystemFont, 8, 0, 11},         {&kSystemFont, 12, 0, 16},
        {&kSmallFont, 0, 0, 7},           {&kSystemFont, -4, -1, 13},
        {&kSmallFont, 0, 1 << 30, 32768}, {&kSmallFont, 1 << 30, 0, 32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellHeight(*c.font, c.points, c.pixels), c.cell)
            << c.points << " pt, " << c.pixels << " px";
}

// Every character a font has a glyph for: U+0000 to U+017F and the fonts' further ones.
std::vector<char32_t> FontCharacters(const BitmapFont& font) {
    std::vector<char32_t> characters;
    for (char32_t c = 0; c < BitmapFont::DirectGlyphs; ++c)
        characters.push_back(c);
    characters.insert(characters.end(), font.ExtraCodePoints.begin(), font.ExtraCodePoints.end());
    return characters;
}

// Ink past the advance would be painted over by the next glyph's cell.
TEST(BitmapFont, EveryGlyphKeepsItsInkWithinItsAdvance) {
    for (char32_t c : FontCharacters(kSystemFont)) {
        EXPECT_EQ(kSystemFont.GlyphAdvance(c), 6) << std::uint32_t(c);
        EXPECT_LE(InkWidth(kSystemFont, c), 6) << std::uint32_t(c);
    }
    // The proportional font keeps a blank column after every glyph.
    for (char32_t c : FontCharacters(kSmallFont)) {
        EXPECT_GT(kSmallFont.GlyphAdvance(c), 0) << std::uint32_t(c);
        EXPECT_LT(InkWidth(kSmallFont, c), kSmallFont.GlyphAdvance(c)) << std::uint32_t(c);
    }
}

TEST(BitmapFont, PrintableTextHasGlyphsAndOtherBytesShowABox) {
    for (const BitmapFont* font : {&kSmallFont, &kSystemFont}) {
        const unsigned char box = 0;
        EXPECT_GT(InkHeight(*font, box), 0);
        EXPECT_EQ(InkHeight(*font, ' '), 0);
        for (int c = '!'; c <= '~'; ++c) {
            EXPECT_GT(InkHeight(*font, static_cast<unsigned char>(c)), 0) << char(c);
            EXPECT_FALSE(SameGlyph(*font, static_cast<unsigned char>(c), box)) << char(c);
        }
        for (char32_t c : {1, 10, 31, 127, 0x81, 0x9F, 0x180, 0x2FF, 0x20AD, 0x1F600})
            EXPECT_TRUE(SameGlyph(*font, c, box)) << std::uint32_t(c);
        // Latin-1 and Latin Extended-A, and the rest of code page 1250 (the euro, quotes,
        // dashes, caron), all have glyphs of their own; no-break space is blank as space is.
        for (char32_t c = 0xA1; c < 0x180; ++c)
            EXPECT_FALSE(SameGlyph(*font, c, box)) << std::uint32_t(c);
        for (char32_t c : font->ExtraCodePoints)
            EXPECT_FALSE(SameGlyph(*font, c, box)) << std::uint32_t(c);
        EXPECT_TRUE(SameGlyph(*font, 0xA0, ' '));
        // Small letters keep their accents apart.
        EXPECT_FALSE(SameGlyph(*font, U'\u00E9', U'e'));
        EXPECT_FALSE(SameGlyph(*font, U'\u0159', U'\u0155')); // r with caron, r with acute
    }
    // Capitals too where the font has room above them; the small font's capitals fill its cell.
    EXPECT_FALSE(SameGlyph(kSystemFont, U'\u0160', U'S')); // S with caron
}

// The face shows the weekday and the year from column 110 of its 161 columns.
TEST(BitmapFont, SmallFontIsLegibleAndFitsTheFace) {
    for (std::string_view chars : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
        for (char c : chars)
            EXPECT_GE(InkHeight(kSmallFont, static_cast<unsigned char>(c)), 5) << std::uint32_t(c);
    int width = 0;
    for (char c : std::string_view("SAT  2025 "))
        width += kSmallFont.GlyphAdvance(static_cast<unsigned char>(c));
    EXPECT_LE(width, 50);
    EXPECT_LE(CellHeight(kSmallFont, 6, 0), 9);
}

} // namespace
