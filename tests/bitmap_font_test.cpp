#include "graphics/bitmap_font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// Columns 0 to the returned value - 1 hold all the glyph's ink.
int InkWidth(const BitmapFont& font, unsigned char c) {
    int width = 0;
    for (int row = 0; row < font.Rows; ++row)
        for (int col = 0; col < 8; ++col)
            if (font.RowBits(c, row) & (0x80 >> col))
                width = std::max(width, col + 1);
    return width;
}

// Rows from the top ink row to the bottom one, both included; 0 for a blank glyph.
int InkHeight(const BitmapFont& font, unsigned char c) {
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

bool SameGlyph(const BitmapFont& font, unsigned char a, unsigned char b) {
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

// Ink past the advance would be painted over by the next glyph's cell.
TEST(BitmapFont, EveryGlyphKeepsItsInkWithinItsAdvance) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_EQ(kSystemFont.GlyphAdvance(byte), 6) << c;
        EXPECT_LE(InkWidth(kSystemFont, byte), 6) << c;
        // The proportional font keeps a blank column after every glyph.
        EXPECT_GT(kSmallFont.GlyphAdvance(byte), 0) << c;
        EXPECT_LT(InkWidth(kSmallFont, byte), kSmallFont.GlyphAdvance(byte)) << c;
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
        for (unsigned char c : {1, 10, 31, 127, 0x81, 0x98})
            EXPECT_TRUE(SameGlyph(*font, c, box)) << int(c);
        // Central European letters of the labels: S and Z with caron, a with ogonek.
        for (unsigned char c : {0x8A, 0x9E, 0xB9})
            EXPECT_FALSE(SameGlyph(*font, c, box)) << int(c);
    }
}

// The face shows the weekday and the year from column 110 of its 161 columns.
TEST(BitmapFont, SmallFontIsLegibleAndFitsTheFace) {
    for (std::string_view chars : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
        for (char c : chars)
            EXPECT_GE(InkHeight(kSmallFont, static_cast<unsigned char>(c)), 5) << c;
    int width = 0;
    for (char c : std::string_view("SAT  2025 "))
        width += kSmallFont.GlyphAdvance(static_cast<unsigned char>(c));
    EXPECT_LE(width, 50);
    EXPECT_LE(CellHeight(kSmallFont, 6, 0), 9);
}

} // namespace
