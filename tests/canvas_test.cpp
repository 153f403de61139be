// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/canvas.h"
#include "tests/pixel_map.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace {

// Exercises Canvas by drawing on small in-memory surfaces and comparing the result with a picture
// made of text rows, a set of coordinates, or a second canvas drawn another way. MakeCanvas gives
// pen, brush and font their own colours, so a map shows which of them painted a pixel last. Map
// and PaintedPixels turn a surface into comparable values. The drawn-area checks depend on call
// order, because TakeDrawnArea hands over the recorded area and clears it. The last test counts
// heap allocations through replacements of the global operator new and delete, which serve the
// whole test program.
constexpr TColor kPaper = 0x111111;
// These colours must differ from each other and from kPaper: Map tells them apart by value, and
// PaintedPixels treats whatever is not kPaper as painted.
constexpr TColor kInk = 0x0000FF;   // pen
constexpr TColor kFill = 0x00FF00;  // brush
constexpr TColor kGlyph = 0xFF0000; // font

// Sets only the colours. Pen width and the font's name and height keep the defaults of Canvas, so
// a test that depends on them sets them itself. The fresh surface already counts as drawn in full,
// which matters to tests that call TakeDrawnArea.
Canvas MakeCanvas(int width, int height) {
    Canvas canvas(width, height, kPaper);
    canvas.Pen.Color = kInk;
    canvas.Brush = kFill;
    canvas.Font.Color = kGlyph;
    return canvas;
}

// 'X' pen, 'o' brush, '#' font colour, '.' untouched.
std::string Map(const Canvas& canvas, int x0, int y0, int w, int h) {
    // The first character of the first row stands for surface pixel (x0, y0). With x0 = 94 and y0
    // = 4, the second character of the second row is pixel (95, 5).
    return PixelMap(canvas, x0, y0, w, h, {{kInk, 'X'}, {kFill, 'o'}, {kGlyph, '#'}});
}
std::string Map(const Canvas& canvas) {
    return Map(canvas, 0, 0, canvas.Width(), canvas.Height());
}

// Ignores which colour was used and how often a pixel was painted. The set is ordered by x and
// then y, so two results compare equal whatever the drawing order was.
std::set<std::pair<int, int>> PaintedPixels(const Canvas& canvas) {
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != kPaper)
                painted.insert({x, y});
    return painted;
}

// Each segment paints its start and leaves out its end, so a joint is painted by the segment that
// begins there. Here (5, 4) comes from the third segment, which goes on through (4, 5) and (3, 6)
// and leaves (2, 7) blank.
TEST(CanvasPolyline, PaintsEveryPointButTheLast) {
    Canvas canvas = MakeCanvas(10, 10);
    canvas.Polyline({{1, 1}, {5, 1}, {5, 4}, {2, 7}});
    EXPECT_EQ(Map(canvas), Rows({
                               "..........",
                               ".XXXXX....",
                               ".....X....",
                               ".....X....",
                               ".....X....",
                               "....X.....",
                               "...X......",
                               "..........",
                               "..........",
                               "..........",
                           }));
}

// In the zero-length line the only pixel is also the end point, which is left out, so nothing
// remains to paint.
TEST(CanvasPolyline, FewerThanTwoPointsOrZeroLengthPaintNothing) {
    Canvas canvas = MakeCanvas(4, 4);
    canvas.Polyline({});
    canvas.Polyline({{1, 1}});
    canvas.Polyline({{2, 2}, {2, 2}});
    EXPECT_TRUE(PaintedPixels(canvas).empty());
}

// A line takes one pixel per step along its longer axis and rounds the other coordinate. From (0,
// 0) to (4, 2), y is 0.5 at x = 1 and 1.5 at x = 3, which become 1 and 2. Drawn back from (4, 2),
// the same ties become 0 and 1. Direction therefore matters, and swapping the end points to
// simplify the drawing code would change pixels.
TEST(CanvasPolyline, SlopedLinesRoundToTheNearestPixelAndTiesAwayFromTheStart) {
    struct Case {
        TPoint from, to;
        std::set<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, // (1, 0.5) is a tie
        {{4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}}, // the same line drawn back
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
        {{3, 3}, {0, 1}, {{3, 3}, {2, 2}, {1, 2}}},
        {{1, 4}, {2, 0}, {{1, 4}, {1, 3}, {2, 2}, {2, 1}}},
        {{0, 5}, {5, 0}, {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}}},
    };
    for (const Case& c : cases) {
        // A new surface per case keeps the pixels of one line out of the next line's set.
        Canvas canvas = MakeCanvas(6, 6);
        canvas.Polyline({c.from, c.to});
        EXPECT_EQ(PaintedPixels(canvas), c.pixels)
            << "from " << c.from.X << "," << c.from.Y << " to " << c.to.X << "," << c.to.Y;
    }
}

// The symbols of the face are sloped polylines whose pixels are fixed exactly.
TEST(CanvasPolyline, DrawsTheAlarmAndShutdownSymbols) {
    Canvas canvas = MakeCanvas(110, 16);
    // The path ends at (102, 12), which no other segment touches, so that corner of the symbol
    // stays blank.
    canvas.Polyline({{95, 5}, {102, 9}, {99, 12}, {95, 5}, {102, 12}});
    // This path also ends on (88, 12), but the second segment starts there, so the pixel is
    // painted all the same.
    canvas.Polyline({{88, 5}, {88, 12}, {86, 9}, {90, 9}, {88, 12}});
    EXPECT_EQ(Map(canvas, 94, 4, 10, 10), Rows({
                                              "..........",
                                              ".X........",
                                              "..XX......",
                                              "..XXXX....",
                                              "...XX.XX..",
                                              "...X.X..X.",
                                              "....X.XX..",
                                              "....X.XX..",
                                              ".....X....",
                                              "..........",
                                          }));
    EXPECT_EQ(Map(canvas, 85, 4, 7, 10), Rows({
                                             ".......",
                                             "...X...",
                                             "...X...",
                                             "...X...",
                                             "...X...",
                                             ".XXXXX.",
                                             "..XXX..",
                                             "..XXX..",
                                             "...X...",
                                             ".......",
                                         }));
}

// The extra pixel lies across the line's longer axis: to the left for steep lines, above for flat
// ones. The vertical line at x = 3 covers columns 2 and 3, and the horizontal one at y = 8 covers
// rows 7 and 8. The sloped line is steep, so at y = 2, where x = 6.5 rounds to 7, it paints
// columns 6 and 7. The end point is still left out.
TEST(CanvasPolyline, WidePenAddsTheLeftOrUpperNeighbour) {
    Canvas canvas = MakeCanvas(10, 10);
    canvas.Pen.Width = 2;
    canvas.Polyline({{3, 1}, {3, 6}});
    canvas.Polyline({{5, 8}, {9, 8}});
    canvas.Polyline({{6, 1}, {8, 5}});
    EXPECT_EQ(Map(canvas), Rows({
                               "..........",
                               "..XX.XX...",
                               "..XX..XX..",
                               "..XX..XX..",
                               "..XX...XX.",
                               "..XX......",
                               "..........",
                               ".....XXXX.",
                               ".....XXXX.",
                               "..........",
                           }));
}

// Right and bottom are exclusive: (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4. Inverted
// bounds are not swapped into order but paint nothing, so columns 4 and 5 of rows 7 and 8 stay
// blank.
TEST(CanvasRectangle, OutlinesInPenFillsInsideWithBrushAndLeavesRightAndBottomOut) {
    Canvas canvas = MakeCanvas(10, 10);
    canvas.Rectangle(1, 1, 6, 5); // 5 x 4
    canvas.Rectangle(7, 1, 9, 9); // two wide: no inside
    canvas.Rectangle(1, 7, 2, 8); // one pixel
    canvas.Rectangle(3, 7, 3, 9); // empty
    canvas.Rectangle(6, 9, 4, 7); // inverted
    EXPECT_EQ(Map(canvas), Rows({
                               "..........",
                               ".XXXXX.XX.",
                               ".XoooX.XX.",
                               ".XoooX.XX.",
                               ".XXXXX.XX.",
                               ".......XX.",
                               ".......XX.",
                               ".X.....XX.",
                               ".......XX.",
                               "..........",
                           }));
}

TEST(CanvasRectangle, ClippedEdgesStayOffTheSurface) {
    Canvas canvas = MakeCanvas(6, 6);
    // Only the right edge at x = 3 and the bottom edge at y = 2 fall on the surface. The sides
    // that are cut off must not reappear as pen pixels along the border, so (0, 0) shows the
    // brush.
    canvas.Rectangle(-3, -2, 4, 3);
    canvas.FillRect(2, 5, 100, 100);
    // The width, INT_MAX - INT_MIN, does not fit in an int, so the bounds have to be clipped
    // before a size is computed from them. Row 4 is the top edge, and row 5 already belongs to the
    // inside.
    canvas.Rectangle(INT_MIN, 4, INT_MAX, INT_MAX);
    EXPECT_EQ(Map(canvas), Rows({
                               "oooX..",
                               "oooX..",
                               "XXXX..",
                               "......",
                               "XXXXXX",
                               "oooooo",
                           }));
}

TEST(CanvasRoundRect, WithoutCornersIsARectangle) {
    Canvas round = MakeCanvas(10, 8);
    Canvas square = MakeCanvas(10, 8);
    round.RoundRect(1, 1, 9, 7, 0, 0);
    square.Rectangle(1, 1, 9, 7);
    EXPECT_EQ(Map(round), Map(square));
}

// The rectangle measures 13 - 1 = 12 by 9 - 1 = 8. Width and height are limited separately, so 500
// becomes 12 and 59 becomes 8.
TEST(CanvasRoundRect, CornerSizesAboveTheRectangleCountAsItsSize) {
    Canvas capped = MakeCanvas(14, 10);
    Canvas exact = MakeCanvas(14, 10);
    capped.RoundRect(1, 1, 13, 9, 500, 59);
    exact.RoundRect(1, 1, 13, 9, 12, 8);
    EXPECT_EQ(Map(capped), Map(exact));
}

// The last two arguments are the full size of the corner ellipse, so each corner takes a quarter
// of 4 by 3 pixels. The outline starts two pixels in on the first row, one pixel in on the second,
// and is straight from the third on. The corners outside the curve keep the paper colour, with
// neither pen nor brush on them.
TEST(CanvasRoundRect, RoundsEachCornerByAQuarterEllipse) {
    Canvas canvas = MakeCanvas(16, 12);
    canvas.RoundRect(1, 1, 15, 11, 8, 6);
    EXPECT_EQ(Map(canvas), Rows({
                               "................",
                               "...XXXXXXXXXX...",
                               "..XooooooooooX..",
                               ".XooooooooooooX.",
                               ".XooooooooooooX.",
                               ".XooooooooooooX.",
                               ".XooooooooooooX.",
                               ".XooooooooooooX.",
                               ".XooooooooooooX.",
                               "..XooooooooooX..",
                               "...XXXXXXXXXX...",
                               "................",
                           }));
}

// The volume bar's frame: a slim corner ellipse as high as the frame rounds its short sides.
TEST(CanvasRoundRect, DrawsTheVolumeFrame) {
    Canvas canvas = MakeCanvas(65, 15);
    // The frame is 12 high, so the corner height of 59 is cut to 12 and the curve spans the whole
    // side. With an ellipse only 2 wide, this removes just one pixel at each corner.
    canvas.RoundRect(0, 0, 60, 12, 2, 59);
    const std::string end = Map(canvas, 0, 0, 3, 13);
    EXPECT_EQ(end, Rows({".XX", "Xoo", "Xoo", "Xoo", "Xoo", "Xoo", "Xoo", "Xoo", "Xoo", "Xoo",
                         "Xoo", ".XX", "..."}));
    // The window starts at x = 57. Its third column is the right edge at x = 59, and its last
    // column, x = 60, must stay blank because the right bound is exclusive.
    EXPECT_EQ(Map(canvas, 57, 0, 4, 13),
              Rows({"XX..", "ooX.", "ooX.", "ooX.", "ooX.", "ooX.", "ooX.", "ooX.", "ooX.", "ooX.",
                    "ooX.", "XX..", "...."}));
}

// Each smaller triangle's outline covers brush pixels left by the larger one, so no 'o' may
// survive. In row 7 of the first glyph, pixels 6 and 8 come from the outer outline and pixel 7
// from the tip of the second triangle. The innermost shape is flat and has to paint its row even
// though it encloses no area.
TEST(CanvasPolygon, NestedTrianglesOfAButtonGlyphPaintASolidTriangle) {
    Canvas canvas = MakeCanvas(30, 12);
    canvas.Polygon({{3, 4}, {11, 4}, {7, 8}});
    canvas.Polygon({{4, 5}, {10, 5}, {7, 7}});
    canvas.Polygon({{5, 6}, {9, 6}, {7, 6}});
    canvas.Polygon({{20, 8}, {28, 8}, {24, 4}});
    canvas.Polygon({{21, 7}, {27, 7}, {24, 5}});
    canvas.Polygon({{22, 6}, {26, 6}, {24, 6}});
    EXPECT_EQ(Map(canvas, 2, 3, 28, 7), Rows({
                                            "............................",
                                            ".XXXXXXXXX............X.....",
                                            "..XXXXXXX............XXX....",
                                            "...XXXXX............XXXXX...",
                                            "....XXX............XXXXXXX..",
                                            ".....X............XXXXXXXXX.",
                                            "............................",
                                        }));
}

// The outline runs round the small square twice: even-odd leaves it empty.
TEST(CanvasPolygon, FillsByTheEvenOddRuleBeforeTheOutline) {
    Canvas canvas = MakeCanvas(12, 12);
    // The last point is joined to the first without being repeated. From (5, 5), a ray to the left
    // crosses the edges at x = 4 and x = 1. Two crossings make an even count, so the point is
    // outside and keeps the paper colour.
    canvas.Polygon({{1, 1}, {9, 1}, {9, 7}, {4, 7}, {4, 4}, {7, 4}, {7, 10}, {1, 10}});
    EXPECT_EQ(Map(canvas), Rows({
                               "............",
                               ".XXXXXXXXX..",
                               ".XoooooooX..",
                               ".XoooooooX..",
                               ".XooXXXXoX..",
                               ".XooX..XoX..",
                               ".XooX..XoX..",
                               ".XooXXXXXX..",
                               ".XoooooX....",
                               ".XoooooX....",
                               ".XXXXXXX....",
                               "............",
                           }));
}

// Brush exactly on the pixels whose centres lie inside the triangle (the outline may cover
// some of them), so the outline closes the fill without a gap and nothing leaks past it.
TEST(CanvasPolygon, FillsThePixelsWhoseCentresLieInside) {
    const std::array<std::array<TPoint, 3>, 3> triangles = {{
        {{{1, 1}, {17, 5}, {6, 14}}},
        {{{15, 0}, {2, 9}, {16, 14}}},
        {{{0, 7}, {17, 2}, {9, 13}}},
    }};
    for (const auto& t : triangles) {
        Canvas canvas = MakeCanvas(18, 15);
        canvas.Polygon(t);
        // Cross product of the edge a to b with the vector from a to the pixel. Its sign tells the
        // side of the edge, and zero means the pixel lies on the edge's line. For the first
        // triangle and pixel (6, 6) the three values are 60, 88 and 40, all of one sign, so the
        // pixel is inside.
        auto side = [](TPoint a, TPoint b, int x, int y) {
            return (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
        };
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                const int s0 = side(t[0], t[1], x, y);
                const int s1 = side(t[1], t[2], x, y);
                const int s2 = side(t[2], t[0], x, y);
                // Both signs are needed because the triangles are not all listed in the same
                // direction: the second one yields negative values for its inside, the others
                // positive ones.
                const bool allPositive = s0 >= 0 && s1 >= 0 && s2 >= 0;
                const bool allNegative = s0 <= 0 && s1 <= 0 && s2 <= 0;
                // Centres exactly on an edge are set apart and not checked, so the test does not
                // decide whether pen or brush belongs there.
                const bool onEdge = (allPositive || allNegative) && (s0 == 0 || s1 == 0 || s2 == 0);
                const bool inside = (allPositive || allNegative) && !onEdge;
                const TColor pixel = canvas.Pixel(x, y);
                if (inside) {
                    // Pen is accepted here as well as brush, since a rounded outline pixel may
                    // have its centre inside the triangle.
                    EXPECT_NE(pixel, kPaper) << "hole at " << x << "," << y;
                } else if (!onEdge) {
                    // Outside, pen is allowed because the outline rounds to both sides of the true
                    // edge. Only brush counts as a leak.
                    EXPECT_NE(pixel, kFill) << "leak at " << x << "," << y;
                }
            }
        }
    }
}

// A polygon's outline is closed, so the two-point shape runs from (2, 3) to (5, 3) and back and
// paints both ends, where a polyline would leave out (5, 3). A single point closes on itself with
// zero length and paints nothing.
TEST(CanvasPolygon, DegenerateShapesPaintOnlyTheirOutline) {
    Canvas canvas = MakeCanvas(10, 4);
    canvas.Polygon({{1, 1}, {8, 1}, {4, 1}});
    canvas.Polygon({{2, 3}, {5, 3}});
    canvas.Polygon({{9, 3}});
    EXPECT_EQ(Map(canvas), Rows({"..........", ".XXXXXXXX.", "..........", "..XXXX...."}));
}

// The text position is the top left corner of the cell. With a width of 9 and a height of 8, the
// brush covers columns 1 to 9 and rows 1 to 8, including the blank rows above and below the glyphs
// and the gaps after them.
TEST(CanvasTextOut, FillsTheCellWithTheBrushAndDrawsGlyphsInTheFontColour) {
    Canvas canvas = MakeCanvas(16, 11);
    canvas.Font = {"Small Fonts", 6, 0, kGlyph};
    canvas.TextOut(1, 1, "H1");
    EXPECT_EQ(canvas.TextHeight(), 8);
    EXPECT_EQ(canvas.TextWidth("H1"), 9);
    EXPECT_EQ(Map(canvas), Rows({
                               "................",
                               ".ooooooooo......",
                               ".#oo#oo#oo......",
                               ".#oo#o##oo......",
                               ".####oo#oo......",
                               ".#oo#oo#oo......",
                               ".#oo#oo#oo......",
                               ".#oo#o###o......",
                               ".ooooooooo......",
                               "................",
                               "................",
                           }));
}

TEST(CanvasTextOut, EmptyTextPaintsNothing) {
    Canvas canvas = MakeCanvas(8, 8);
    // Discards the area a new surface starts with. Without this call the last check would see the
    // whole surface reported as drawn.
    canvas.TakeDrawnArea();
    canvas.TextOut(1, 1, "");
    EXPECT_TRUE(PaintedPixels(canvas).empty());
    EXPECT_FALSE(canvas.TakeDrawnArea());
}

// Each shape drawn on a small surface must come out exactly like the same part of a surface
// large enough to hold it whole, however far it reaches past the small one's edges.
// Text is UTF-8; a byte outside a well-formed sequence is one character of code page 1250. Each
// text must draw exactly what its UTF-8 equivalent draws, in both fonts.
TEST(CanvasTextOut, DecodesUtf8AndReadsOtherBytesAsCodePage1250) {
    // Text holds the bytes under test, Utf8 a spelling that must look the same, and What names the
    // case in a failure message.
    struct Case {
        const char* Text;
        const char* Utf8;
        const char* What;
    };
    const Case cases[] = {
        {"\xE9\xF8\x8A\x80", "\xC3\xA9\xC5\x99\xC5\xA0\xE2\x82\xAC", "single bytes"},
        {"\xC3", "\xC4\x82", "lead byte at the end"},
        {"\xE2\x82x", "\xC3\xA2\xE2\x80\x9Ax", "sequence cut short"},
        {"\xC0\x80", "\xC5\x94\xE2\x82\xAC", "overlong form"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "surrogate"},
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", "beyond U+10FFFF"},
        {"\xF0\x9F\x98\x80", "\x01", "a character without a glyph is one box"},
    };
    constexpr TColor white = 0xFFFFFF;
    for (const char* face : {"System", "Small Fonts"}) {
        for (const Case& c : cases) {
            Canvas text(60, 13, white);
            Canvas utf8(60, 13, white);
            for (Canvas* canvas : {&text, &utf8}) {
                canvas->Font = {.Name = face, .Height = 13, .Color = 0};
                // Brush and paper are both white, so the cell background leaves no trace and just
                // the glyph pixels decide the comparison.
                canvas->Brush = white;
            }
            text.TextOut(1, 0, c.Text);
            utf8.TextOut(1, 0, c.Utf8);
            EXPECT_EQ(PixelMap(text, 0, 0, 60, 13, 0), PixelMap(utf8, 0, 0, 60, 13, 0))
                << face << ": " << c.What;
            // Measuring must decode the same way as drawing. The width also exposes a difference
            // in blank characters, which the pixels would not show.
            EXPECT_EQ(text.TextWidth(c.Text), utf8.TextWidth(c.Utf8)) << face << ": " << c.What;
        }
    }
}

TEST(CanvasClipping, ShapesCrossingTheEdgesMatchTheSameShapesUnclipped) {
    constexpr int kSize = 10;
    // Room for the parts that reach off the small surface. The shapes below use offsets from d -
    // 40 to d + 45, which become 10 to 95 on a large surface of 110. A new shape has to stay
    // within the margin too, or the reference picture would itself be clipped.
    constexpr int kMargin = 50;
    // Each function draws its shape relative to d, the position of the small surface's origin. It
    // may change pen or font freely, because every shape gets its own pair of canvases.
    const std::vector<std::pair<const char*, std::function<void(Canvas&, int)>>> shapes = {
        {"polyline",
         [](Canvas& c, int d) {
             // The clipped line has to keep the rounding of the whole line. Restarting it from a
             // rounded point on the border could shift pixels further along.
             c.Polyline({{d - 30, d - 7}, {d + 15, d + 12}, {d + 4, d - 20}, {d - 3, d + 45}});
         }},
        {"wide polyline",
         [](Canvas& c, int d) {
             c.Pen.Width = 3;
             c.Polyline({{d - 1, d + 20}, {d + 11, d - 2}, {d + 9, d + 10}, {d - 40, d + 4}});
         }},
        {"triangle",
         [](Canvas& c, int d) {
             c.Polygon({{d - 20, d + 5}, {d + 30, d - 10}, {d + 12, d + 40}});
         }},
        {"concave polygon",
         [](Canvas& c, int d) {
             c.Polygon({{d - 4, d - 4},
                        {d + 14, d - 4},
                        {d + 5, d + 5},
                        {d + 14, d + 14},
                        {d - 4, d + 14}});
         }},
        {"rectangles",
         [](Canvas& c, int d) {
             c.Rectangle(d - 5, d - 5, d + 5, d + 15);
             c.Rectangle(d + 8, d - 30, d + 30, d + 3);
             c.FillRect(d - 9, d + 6, d + 20, d + 8);
         }},
        {"round rectangles",
         [](Canvas& c, int d) {
             c.RoundRect(d - 6, d - 4, d + 8, d + 12, 10, 7);
             c.RoundRect(d + 3, d + 2, d + 40, d + 30, 20, 20);
         }},
        {"text",
         [](Canvas& c, int d) {
             c.Font = {"Small fonts", 6, 0, kGlyph};
             c.TextOut(d - 7, d - 3, "Ag9");
             c.Font = {"System", 0, 13, kGlyph};
             c.TextOut(d + 4, d + 6, "Wy");
         }},
    };
    for (const auto& [name, draw] : shapes) {
        Canvas small = MakeCanvas(kSize, kSize);
        Canvas large = MakeCanvas(kSize + 2 * kMargin, kSize + 2 * kMargin);
        draw(small, 0);
        draw(large, kMargin);
        // With d = kMargin the shape is moved by 50 in both directions, so this window of the
        // large surface corresponds to the complete small one.
        EXPECT_EQ(Map(small), Map(large, kMargin, kMargin, kSize, kSize)) << name;
    }
}

// The calls on the first canvas have no expected picture; they just have to return. They cover
// differences between coordinates that exceed the int range, as well as an extreme font height and
// pen width. The second canvas repeats two of the lines alone, so that their pixels can be checked
// without the other shapes on top.
TEST(CanvasClipping, CoordinatesAtTheEndsOfTheIntRangeAreSafe) {
    Canvas canvas = MakeCanvas(5, 5);
    canvas.Polyline({{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}});
    canvas.Polyline({{INT_MAX, 4}, {INT_MIN, 4}});
    canvas.Polyline({{INT_MIN, 0}, {INT_MAX, INT_MIN}, {4, INT_MAX}});
    canvas.Polygon({{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}});
    canvas.RoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    canvas.Font.Height = INT_MAX;
    canvas.TextOut(INT_MAX, INT_MAX, "x");
    canvas.TextOut(INT_MIN, INT_MIN, "x");
    canvas.Pen.Width = INT_MAX;
    canvas.Polyline({{0, 0}, {3, 1}});

    Canvas lines = MakeCanvas(5, 5);
    lines.Polyline({{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}});
    lines.Polyline({{INT_MAX, 4}, {INT_MIN, 4}});
    // The diagonal has equal steps in x and y, so it passes exactly through (0, 0) to (4, 4)
    // although its length along either axis is greater than INT_MAX.
    EXPECT_EQ(Map(lines), Rows({"X....", ".X...", "..X..", "...X.", "XXXXX"}));
}

TEST(CanvasDrawnArea, HoldsWhatWasDrawnOnceAndIgnoresWhatMissesTheSurface) {
    Canvas canvas = MakeCanvas(8, 8);
    // A new surface has never been presented.
    EXPECT_EQ(canvas.TakeDrawnArea(), (TArea{0, 0, 8, 8}));
    // The call before has cleared the record, so without new drawing there is nothing to report.
    EXPECT_FALSE(canvas.TakeDrawnArea());
    canvas.Rectangle(20, 20, 30, 30);
    canvas.Polyline({{-5, -1}, {-1, -5}});
    EXPECT_FALSE(canvas.TakeDrawnArea());
    canvas.Polyline({{0, 0}, {2, 0}});
    // Right and bottom are exclusive, as with rectangles. The line paints x = 0 and 1 in row 0,
    // which gives a right bound of 2 and a bottom bound of 1; the unpainted end point adds
    // nothing.
    EXPECT_EQ(canvas.TakeDrawnArea(), (TArea{0, 0, 2, 1}));
    EXPECT_FALSE(canvas.TakeDrawnArea());
    // Clipped to the surface, and the union of everything drawn.
    canvas.FillRect(-3, 6, 2, 20);
    canvas.Font.Color = 1;
    canvas.TextOut(5, 2, "1");
    // Kept in a variable because a second call would find the record empty.
    const TArea area = canvas.TakeDrawnArea();
    // Left and bottom come from the filled rectangle, clipped from -3 to 0 and from 20 to 8. That
    // rectangle starts at row 6, so a top of 2 or less can come only from the text.
    EXPECT_EQ(area.Left, 0);
    EXPECT_EQ(area.Bottom, 8);
    EXPECT_LE(area.Top, 2);
    EXPECT_EQ(area.Right, 8) << "the glyph's cell reaches past the edge";
}

} // namespace

// The surfaces are redrawn on every tick, so no primitive may allocate.
namespace {
// Limits counting to the calls under test, since the test framework and the helpers above allocate
// as well. Both variables are plain globals without synchronisation, so counting assumes a single
// thread.
bool countAllocations = false;
int allocations = 0;
} // namespace

// Stands in for the standard operator throughout the program. The default array form calls it too,
// so array allocations are counted as well.
void* operator new(std::size_t size) {
    if (countAllocations)
        ++allocations;
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a valid pointer for size zero. Asking for one byte avoids that.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so it has to go back through free. Both
// delete forms are replaced to keep the pair matched.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form is what the compiler may call when it knows the object's size. free does not need
// the size, so it is ignored.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Canvas, font and text are set up before counting starts, because creating a surface or assigning
// a font may allocate. The counted part includes passing the braced point lists, so the parameter
// types must accept them without using the heap.
TEST(CanvasAllocation, PrimitivesDoNotAllocate) {
    Canvas canvas = MakeCanvas(161, 33);
    canvas.Font = {"Small fonts", 6, 0, kGlyph};
    const std::string_view text = "SAT  2025 ";
    countAllocations = true;
    canvas.Polyline({{95, 5}, {102, 9}, {99, 12}, {95, 5}, {102, 12}});
    canvas.Polygon({{3, 4}, {11, 4}, {7, 8}});
    canvas.Rectangle(39, 17, 42, 20);
    canvas.FillRect(0, 0, 97, 17);
    canvas.RoundRect(0, 0, 60, 12, 2, 59);
    canvas.TextOut(110, 5, text);
    // Switched off before the check, so that nothing the framework allocates is counted. The
    // counter is never reset, so another counting test would have to set it to zero first.
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
}

} // namespace
