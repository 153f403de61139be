// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/label.h"
#include "tests/pixel_map.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Draws captions on labels of a fixed size and checks the resulting pixels. Most tests paint two
// labels by different routes and compare them, as text pictures through Map or as raw colours
// through Pixels. Only the first test spells out the expected picture.
constexpr TColor kText = 0x000000;
constexpr TColor kBackground = 0xC0C0C0;
constexpr TFont kLabelFont = {.Name = "Small Fonts", .Height = 9, .Color = kText};

// Uses the label's present colours: "#" is text, "." is background, and "?" is a pixel of some
// other colour. After a change of colours, anything not repainted therefore shows up as "?".
std::string Map(const TLabel& label, int x0, int width) {
    return PixelMap(label.Surface, x0, 0, width, label.Surface.Height(),
                    {{label.Font().Color, '#'}, {label.Color(), '.'}}, '?');
}

// Copies the colours into a vector, so that == compares them one by one.
std::vector<TColor> Pixels(const TLabel& label) {
    const auto pixels = label.Surface.Pixels();
    return {pixels.begin(), pixels.end()};
}

TEST(Label, CaptionSitsAtTheTopLeftOfANinePixelCell) {
    TLabel label(84, 11, kLabelFont, kBackground);
    EXPECT_EQ(Pixels(label), std::vector<TColor>(84 * 11, kBackground));
    label.SetCaption("TIME");
    EXPECT_EQ(label.Caption(), "TIME");
    // Of the 11 rows, 2 are empty above the letters and 3 below, and the letters are 6 high. The
    // text starts in column 0 with no margin.
    EXPECT_EQ(Map(label, 0, 20), Rows({
                                     "....................",
                                     "....................",
                                     "###.###.#..#.####...",
                                     ".#...#..####.#......",
                                     ".#...#..####.###....",
                                     ".#...#..#..#.#......",
                                     ".#...#..#..#.#......",
                                     ".#..###.#..#.####...",
                                     "....................",
                                     "....................",
                                     "....................",
                                 }));
}

// File names are UTF-8; an old name in single-byte Central European text reads the same.
TEST(Label, UnicodeNamesShowTheirLetters) {
    TLabel utf8(84, 11, kLabelFont, kBackground);
    TLabel singleByte(84, 11, kLabelFont, kBackground);
    TLabel ascii(84, 11, kLabelFont, kBackground);
    // The same words three times: accented letters as two bytes each, as one byte each, and
    // without accents.
    utf8.SetCaption("\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88");
    singleByte.SetCaption("\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    ascii.SetCaption("zlutoucky kun");
    EXPECT_EQ(Map(utf8, 0, 84), Map(singleByte, 0, 84));
    // Without this check the one above would also pass if both labels lost their accents.
    EXPECT_NE(Map(utf8, 0, 84), Map(ascii, 0, 84)) << "the accents are drawn";
    // Each letter is one glyph: the text ends where the plain one does.
    EXPECT_EQ(utf8.Surface.TextWidth(utf8.Caption()), ascii.Surface.TextWidth(ascii.Caption()));
}

TEST(Label, TextThatDoesNotFitIsCutOffAtTheEdge) {
    const char* caption = "MPlayer - 123 of 4567: a very long file name";
    TLabel narrow(81, 11, kLabelFont, kBackground);
    TLabel wide(300, 11, kLabelFont, kBackground);
    narrow.SetCaption(caption);
    wide.SetCaption(caption);
    EXPECT_EQ(narrow.Surface.Width(), 81);
    EXPECT_EQ(narrow.Surface.Height(), 11);
    // Columns 0 to 80 must agree, so the narrow label neither shortens nor shifts the caption to
    // make it fit.
    EXPECT_EQ(Map(narrow, 0, 81), Map(wide, 0, 81)); // the same text, up to the edge
    EXPECT_NE(Map(wide, 81, 40), Map(narrow, 81, 40)) << "the caption reaches past the edge";
}

TEST(Label, NewCaptionOrColoursRepaintTheWholeLabel) {
    TLabel label(84, 11, kLabelFont, kBackground);
    label.SetCaption("MPlayer - 12 of 345");
    label.SetCaption("ALARM");
    TLabel fresh(84, 11, kLabelFont, kBackground);
    fresh.SetCaption("ALARM");
    EXPECT_EQ(Pixels(label), Pixels(fresh)) << "nothing of the longer caption is left";

    // Taking the drawn area empties it, so the next call reports only what was drawn in between.
    label.Surface.TakeDrawnArea();
    label.SetCaption("ALARM");
    EXPECT_FALSE(label.Surface.TakeDrawnArea()) << "the same caption again draws nothing";

    label.SetFontColor(0x0000FF);
    label.SetColor(0x00FF00);
    const std::string map = Map(label, 0, 84);
    // Neither old colour is among the new ones, so a single pixel left from before would appear as
    // "?".
    EXPECT_EQ(map.find('?'), std::string::npos) << map;
    EXPECT_NE(map.find('#'), std::string::npos);
}

} // namespace
