// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/seven_segment.h"
#include "tests/pixel_map.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the large and small seven-segment digit painters against pixel tables. One test compares
// an 8 in each size with a drawn picture; the other paints every byte value over an earlier digit
// and compares it with a picture built from the segment tables and the table of lit segments.
// Three distinct colours let Map tell lit pixels, unlit pixels and untouched paper apart, so paint
// outside the segments shows as well as a wrong segment.
constexpr TColor kPaper = 0x111111;
constexpr TColor kNumbers = 0x000000;
constexpr TColor kBackground = 0xC0C0C0;

std::string Map(const Canvas& canvas) {
    return PixelMap(canvas, 0, 0, canvas.Width(), canvas.Height(),
                    {{kNumbers, 'X'}, {kBackground, '.'}}, ' ');
}

// The pixels of one segment relative to the digit's origin, as runs along a row or a column.
struct PixelRun {
    // Both ends of a run are included: {true, 1, 1, 9} covers nine pixels of row 1, x 1 to 9.
    bool row; // along row `at`, else along column `at`
    int at, from, to;
};
using Segment = std::vector<PixelRun>;

struct Size {
    const char* name;
    // Both painters have this signature, so one loop can test either size.
    void (*draw)(Canvas&, TColor, TColor, int, int, std::uint8_t);
    std::array<Segment, 7> segments; // a to g
};

// Columns reach from -1 to 11, so a large digit also paints one column left of its origin. No two
// segments share a pixel, here or in the small table, so the order of filling them does not
// matter.
const Size kLarge = {"large",
                     DrawLargeDigit,
                     {{
                         {{true, 1, 1, 9}, {true, 2, 2, 8}, {true, 3, 3, 7}},
                         {{false, 11, 2, 10}, {false, 10, 3, 9}, {false, 9, 4, 8}},
                         {{false, 11, 12, 20}, {false, 10, 13, 19}, {false, 9, 14, 18}},
                         {{true, 21, 1, 9}, {true, 20, 2, 8}, {true, 19, 3, 7}},
                         {{false, -1, 12, 20}, {false, 0, 13, 19}, {false, 1, 14, 18}},
                         {{false, -1, 2, 10}, {false, 0, 3, 9}, {false, 1, 4, 8}},
                         {{true, 10, 2, 8}, {true, 11, 1, 9}, {true, 12, 2, 8}},
                     }}};

const Size kSmall = {"small",
                     DrawSmallDigit,
                     {{
                         {{true, 1, 1, 5}, {true, 2, 2, 4}},
                         {{false, 6, 2, 6}, {false, 5, 3, 5}},
                         {{false, 6, 8, 13}, {false, 5, 10, 12}},
                         {{true, 14, 1, 5}, {true, 13, 2, 4}},
                         {{false, 0, 8, 13}, {false, 1, 10, 12}},
                         {{false, 0, 2, 6}, {false, 1, 3, 5}},
                         {{true, 7, 2, 4}, {true, 8, 2, 4}},
                     }}};

// Lit segments of the values 0 to 9, a to g.
constexpr std::array<const char*, 10> kLit = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

// The range test comes first because values from 10 up have no entry in kLit and count as blank.
// For value 1 the entry "bc" makes segments 1 and 2 lit and the others unlit.
bool IsLit(int value, int segment) {
    return value < 10 &&
           std::string(kLit[std::size_t(value)]).find(char('a' + segment)) != std::string::npos;
}

// An 8 lights all seven segments, so one picture per size fixes the position and shape of each.
TEST(SevenSegment, EightsMatchTheirPictures) {
    Canvas large(15, 23, kPaper);
    DrawLargeDigit(large, kNumbers, kBackground, 2, 0, 8);
    EXPECT_EQ(Map(large),
              Rows({
                  "               ", "   XXXXXXXXX   ", " X  XXXXXXX  X ", " XX  XXXXX  XX ",
                  " XXX       XXX ", " XXX       XXX ", " XXX       XXX ", " XXX       XXX ",
                  " XXX       XXX ", " XX         XX ", " X  XXXXXXX  X ", "   XXXXXXXXX   ",
                  " X  XXXXXXX  X ", " XX         XX ", " XXX       XXX ", " XXX       XXX ",
                  " XXX       XXX ", " XXX       XXX ", " XXX       XXX ", " XX  XXXXX  XX ",
                  " X  XXXXXXX  X ", "   XXXXXXXXX   ", "               ",
              }));
    Canvas small(9, 16, kPaper);
    DrawSmallDigit(small, kNumbers, kBackground, 1, 0, 8);
    EXPECT_EQ(Map(small), Rows({
                              "         ",
                              "  XXXXX  ",
                              " X XXX X ",
                              " XX   XX ",
                              " XX   XX ",
                              " XX   XX ",
                              " X     X ",
                              "   XXX   ",
                              " X XXX X ",
                              " X     X ",
                              " XX   XX ",
                              " XX   XX ",
                              " XX   XX ",
                              " X XXX X ",
                              "  XXXXX  ",
                              "         ",
                          }));
}

// Every value, drawn over an 8 and over a blank digit, paints each segment wholly lit or wholly
// unlit by the segment table and nothing outside the segments: so a blank erases an 8 and a 1
// over an 8 leaves only b and c. The pen keeps segment g's colour.
TEST(SevenSegment, EveryValuePaintsItsSegmentsAndReplacesAnyEarlierDigit) {
    // On the 18 by 26 canvas this origin leaves paper on all sides: a large digit covers x 2 to 14
    // and y 3 to 23, so paint just outside it is seen.
    constexpr int kX = 3;
    constexpr int kY = 2;
    for (const Size* size : {&kLarge, &kSmall}) {
        for (int under : {8, 10}) {
            // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop
            // would never end.
            for (int value = 0; value <= 255; ++value) {
                Canvas canvas(18, 26, kPaper);
                size->draw(canvas, kNumbers, kBackground, kX, kY, std::uint8_t(under));
                size->draw(canvas, kNumbers, kBackground, kX, kY, std::uint8_t(value));

                Canvas expected(18, 26, kPaper);
                // Starts from fresh paper and fills each segment once, so the expected picture
                // owes nothing to the earlier digit. FillRect leaves out its right and bottom
                // edges, hence the + 1 on each inclusive end.
                for (int s = 0; s < 7; ++s) {
                    for (const PixelRun& run : size->segments[std::size_t(s)]) {
                        expected.Brush = IsLit(value, s) ? kNumbers : kBackground;
                        if (run.row)
                            expected.FillRect(kX + run.from, kY + run.at, kX + run.to + 1,
                                              kY + run.at + 1);
                        else
                            expected.FillRect(kX + run.at, kY + run.from, kX + run.at + 1,
                                              kY + run.to + 1);
                    }
                }
                // Stops at the first mismatch, as the loops compare 2 * 2 * 256 = 1024 pictures.
                ASSERT_EQ(Map(canvas), Map(expected))
                    << size->name << " " << value << " over " << under;
                // Segment 6 is g, so the pen ends in the number colour for an 8 but in the
                // background colour for 0, 1, 7 and blanks.
                ASSERT_EQ(canvas.Pen.Color, IsLit(value, 6) ? kNumbers : kBackground);
            }
        }
    }
}

} // namespace
