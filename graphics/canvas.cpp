// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/canvas.h"

#include "graphics/bitmap_font.h"
#include "graphics/text_decoding.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

using i64 = std::int64_t;
// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

// Paints lines, polygons, rectangles and text into a pixel buffer using integer arithmetic. The
// shapes come down to Fill, which clips to the surface and reports what it touched to MarkDrawn;
// TextOut uses Fill for the background but writes glyph pixels directly, with clipping and marking
// of its own. Polygon and Rectangle paint the interior before the outline, so the pen wins where
// they overlap. The drawn area grows until TakeDrawnArea hands it over and empties it.
Wide FloorDiv(Wide a, Wide b) {
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Division truncates toward zero, so a negative remainder means the quotient is one too high:
    // -7 / 2 gives -3 remainder -1, floored to -4.
    const Wide q = a / b;
    return a % b < 0 ? q - 1 : q;
}

// Keeps the corner ellipse's arithmetic within 128 bits; no surface comes near this size.
constexpr i64 kMaxCorner = i64(1) << 24;

} // namespace

// Negative sizes become 0. The buffers are sized from width_ and height_, which must therefore
// stay declared before them.
Canvas::Canvas(int width, int height, TColor fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), fill),
      crossings_(std::size_t(width_) + 1), drawn_{0, 0, width_, height_} {}

TColor Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

TArea Canvas::TakeDrawnArea() {
    return std::exchange(drawn_, TArea{});
}

void Canvas::MarkDrawn(int x1, int y1, int x2, int y2) {
    // An empty area is replaced rather than merged, since its zeros would stretch the union to the
    // top-left corner.
    if (drawn_.Empty()) {
        drawn_ = {x1, y1, x2, y2};
        return;
    }
    drawn_ = {std::min(drawn_.Left, x1), std::min(drawn_.Top, y1), std::max(drawn_.Right, x2),
              std::max(drawn_.Bottom, y2)};
}

// Takes 64-bit bounds so that callers can add pen widths or 1 to any int coordinate without
// overflow; they are narrowed only after clipping.
void Canvas::Fill(i64 x1, i64 y1, i64 x2, i64 y2, TColor color) {
    x1 = std::max<i64>(x1, 0);
    y1 = std::max<i64>(y1, 0);
    x2 = std::min<i64>(x2, width_);
    y2 = std::min<i64>(y2, height_);
    // Returning before MarkDrawn keeps reversed or off-surface fills out of the drawn area.
    if (x1 >= x2 || y1 >= y2)
        return;
    MarkDrawn(int(x1), int(y1), int(x2), int(y2));
    for (i64 y = y1; y < y2; ++y) {
        const auto row = pixels_.begin() + y * width_;
        std::fill(row + x1, row + x2, color);
    }
}

void Canvas::Line(TPoint from, TPoint to) {
    const i64 dx = i64(to.X) - from.X;
    const i64 dy = i64(to.Y) - from.Y;
    if (dx == 0 && dy == 0)
        return;
    const int penWidth = std::max(Pen.Width, 1);
    // Width 4 gives 2 before and 1 after, which with the line itself makes 4 pixels.
    const i64 before = penWidth / 2;      // extra pixels on the upper or left side
    const i64 after = (penWidth - 1) / 2; // extra pixels on the lower or right side
    const TColor color = Pen.Color;

    // The end point is left out of every line.
    if (dy == 0) {
        // From X 2 to 5 this paints columns 2 to 4; from 5 to 2 it paints 3 to 5, again without
        // the end point.
        const i64 first = dx > 0 ? from.X : i64(to.X) + 1;
        const i64 last = dx > 0 ? i64(to.X) - 1 : from.X;
        Fill(first, from.Y - before, last + 1, from.Y + after + 1, color);
        return;
    }
    if (dx == 0) {
        const i64 first = dy > 0 ? from.Y : i64(to.Y) + 1;
        const i64 last = dy > 0 ? i64(to.Y) - 1 : from.Y;
        Fill(from.X - before, first, from.X + after + 1, last + 1, color);
        return;
    }

    // One pixel per step along the major axis, steps 0 to n-1. The minor offset at step i is
    // the exact one rounded, ties away from the start: floor((2 i minorLength + n) / 2n).
    const bool flat = std::abs(dx) >= std::abs(dy);
    const i64 n = flat ? std::abs(dx) : std::abs(dy);
    const i64 minorLength = flat ? std::abs(dy) : std::abs(dx);
    const i64 majorStart = flat ? from.X : from.Y;
    const i64 minorStart = flat ? from.Y : from.X;
    const i64 majorStep = (flat ? dx : dy) > 0 ? 1 : -1;
    const i64 minorStep = (flat ? dy : dx) > 0 ? 1 : -1;
    const i64 majorSize = flat ? width_ : height_;
    const i64 minorSize = flat ? height_ : width_;

    // Steps that fall off the surface along the major axis are dropped before the loop, so a line
    // with distant end points costs no more steps than the surface has columns or rows.
    i64 firstStep = 0;
    i64 lastStep = n - 1;
    if (majorStep > 0) {
        firstStep = std::max(firstStep, -majorStart);
        lastStep = std::min(lastStep, majorSize - 1 - majorStart);
    } else {
        firstStep = std::max(firstStep, majorStart - (majorSize - 1));
        lastStep = std::min(lastStep, majorStart);
    }
    const i64 minorEnd = minorStart + minorStep * minorLength;
    if (firstStep > lastStep || std::max(minorStart, minorEnd) + after < 0 ||
        std::min(minorStart, minorEnd) - before >= minorSize)
        return;

    const i64 twoN = 2 * n;
    // Evaluates the rounding formula at the first visible step, so a clipped line keeps the pixels
    // it would have had unclipped. With n 4 and minorLength 1 the offsets for steps 0 to 3 are 0,
    // 0, 1, 1: step 2 is the tie, (4 + 4) / 8 = 1.
    const Wide numerator = Wide(2) * firstStep * minorLength + n;
    i64 offset = i64(numerator / twoN);
    i64 error = i64(numerator % twoN);
    for (i64 step = firstStep; step <= lastStep; ++step) {
        const i64 major = majorStart + majorStep * step;
        const i64 minor = minorStart + minorStep * offset;
        if (flat)
            Fill(major, minor - before, major + 1, minor + after + 1, color);
        else
            Fill(minor - before, major, minor + after + 1, major + 1, color);
        // The next step adds 2 * minorLength to the numerator. As minorLength is at most n, the
        // remainder passes twoN at most once per step, and a single subtraction restores it.
        error += 2 * minorLength;
        if (error >= twoN) {
            error -= twoN;
            ++offset;
        }
    }
}

void Canvas::Polyline(std::span<const TPoint> points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i]);
}

void Canvas::Polyline(std::initializer_list<TPoint> points) {
    Polyline(std::span<const TPoint>(points.begin(), points.size()));
}

// Each vertex starts one edge, so leaving out end points still paints them all. Two points give a
// line without interior; fewer paint nothing, which also guarantees FillPolygon its first point.
void Canvas::Polygon(std::span<const TPoint> points) {
    if (points.size() < 2)
        return;
    FillPolygon(points);
    for (std::size_t i = 0; i < points.size(); ++i)
        Line(points[i], points[(i + 1) % points.size()]);
}

void Canvas::Polygon(std::initializer_list<TPoint> points) {
    Polygon(std::span<const TPoint>(points.begin(), points.size()));
}

void Canvas::FillPolygon(std::span<const TPoint> points) {
    i64 top = points[0].Y;
    i64 bottom = top;
    i64 left = points[0].X;
    i64 right = left;
    for (const TPoint& p : points) {
        top = std::min<i64>(top, p.Y);
        bottom = std::max<i64>(bottom, p.Y);
        left = std::min<i64>(left, p.X);
        right = std::max<i64>(right, p.X);
    }
    // Only rows on the surface are scanned, however tall the polygon is.
    top = std::max<i64>(top, 0);
    bottom = std::min<i64>(bottom, height_ - 1);
    if (top > bottom || right < 0 || left >= width_)
        return;

    // Per row, each edge crossing the row's centre line toggles the first column right of the
    // crossing; a running parity over the columns then marks the pixels inside.
    for (i64 y = top; y <= bottom; ++y) {
        std::fill(crossings_.begin(), crossings_.end(), std::uint8_t(0));
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint a = points[i];
            const TPoint b = points[(i + 1) % points.size()];
            // Counting the upper end but not the lower makes a contour that passes through a
            // vertex cross once there. Horizontal edges are skipped as well, so the division below
            // never has a zero divisor.
            if ((a.Y <= y) == (b.Y <= y))
                continue; // the edge covers rows min(a.Y, b.Y) to max(a.Y, b.Y) - 1
            // For an edge from (0, 0) to (4, 8), row 3 crosses at 1.5 and gives column 2. The
            // floor keeps this right for edges leaning left, where the product is negative.
            const Wide column =
                a.X + FloorDiv(Wide(y - a.Y) * (i64(b.X) - a.X), i64(b.Y) - a.Y) + 1;
            // A crossing left of the surface toggles column 0, so the parity is right from the
            // first pixel; one beyond the right edge lands in the extra slot, which the scan
            // doesn't read. Two crossings at the same column cancel out.
            crossings_[std::size_t(std::clamp<Wide>(column, 0, width_))] ^= 1;
        }
        bool inside = false;
        i64 runStart = 0;
        for (i64 x = 0; x < width_; ++x) {
            if (crossings_[std::size_t(x)] == 0)
                continue;
            if (inside)
                Fill(runStart, y, x, y + 1, Brush);
            runStart = x;
            inside = !inside;
        }
        // The shape continues past the right edge, so its last run ends at the surface's border.
        if (inside)
            Fill(runStart, y, width_, y + 1, Brush);
    }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return;
    // A rectangle one or two pixels wide or high has no interior; the bounds then meet or cross
    // and Fill paints nothing.
    Fill(i64(x1) + 1, i64(y1) + 1, i64(x2) - 1, i64(y2) - 1, Brush);
    Fill(x1, y1, x2, i64(y1) + 1, Pen.Color);
    Fill(x1, i64(y2) - 1, x2, y2, Pen.Color);
    Fill(x1, y1, i64(x1) + 1, y2, Pen.Color);
    Fill(i64(x2) - 1, y1, x2, y2, Pen.Color);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    Fill(x1, y1, x2, y2, Brush);
}

void Canvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    if (x2 <= x1 || y2 <= y1)
        return;
    const i64 width = i64(x2) - x1;
    const i64 height = i64(y2) - y1;
    // Negative corner sizes count as 0, which gives square corners.
    const i64 ellipseW = std::clamp<i64>(w, 0, std::min(width, kMaxCorner));
    const i64 ellipseH = std::clamp<i64>(h, 0, std::min(height, kMaxCorner));

    // In doubled units, so that pixel centres are whole: is the centre of the pixel i columns in
    // from the side, on a row whose centre is dy from the ellipse's centre, inside the corner?
    auto insideCorner = [&](i64 i, i64 dy) {
        // In doubled units the ellipse's centre is at ellipseW and the pixel's at 2i + 1. The test
        // is dx²/w² + dy²/h² <= 1 multiplied out to avoid division; columns at or past the centre
        // are always inside.
        const i64 dx = ellipseW - (2 * i + 1);
        return dx <= 0 ||
               Wide(dx) * dx * ellipseH * ellipseH + Wide(dy) * dy * ellipseW * ellipseW <=
                   Wide(ellipseW) * ellipseW * ellipseH * ellipseH;
    };
    // Columns cut off at each end of row r; a row outside the rectangle is cut entirely.
    auto inset = [&](i64 r) -> i64 {
        if (r < 0 || r >= height)
            return width;
        // Bottom rows are mirrored onto the top ones, so one corner's shape serves all four.
        const i64 dy = ellipseH - (2 * std::min(r, height - 1 - r) + 1);
        if (dy <= 0)
            return 0;
        // Finds the first column inside the corner; halving works because columns only get nearer
        // to the centre as they go in. For a 4 by 4 ellipse, row 0 has dy 3: column 0 fails with
        // 288 > 256, column 1 passes with 160, so one pixel is cut.
        i64 lo = 0;
        i64 hi = ellipseW / 2; // its centre is never right of the ellipse's
        while (lo < hi) {
            const i64 mid = (lo + hi) / 2;
            if (insideCorner(mid, dy))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };

    const i64 firstRow = std::max<i64>(0, -i64(y1));
    const i64 lastRow = std::min<i64>(height - 1, height_ - 1 - i64(y1));
    for (i64 r = firstRow; r <= lastRow; ++r) {
        const i64 cut = inset(r);
        const i64 rowLeft = cut;
        const i64 rowRight = width - 1 - cut;
        if (rowLeft > rowRight)
            continue;
        // Pixels that a narrower neighbouring row leaves without a neighbour are outline too.
        const i64 neighbourCut = std::max(inset(r - 1), inset(r + 1));
        // The outline runs up to the last column that the more deeply cut neighbouring row lacks,
        // and is at least one pixel. For the top row the neighbour outside counts as cut by the
        // full width, so the whole row becomes outline.
        const i64 leftEnd = std::min(std::max(rowLeft, neighbourCut - 1), rowRight);
        const i64 rightStart = std::max(std::min(rowRight, width - neighbourCut), rowLeft);
        const i64 y = y1 + r;
        Fill(x1 + leftEnd + 1, y, x1 + rightStart, y + 1, Brush);
        Fill(x1 + rowLeft, y, x1 + leftEnd + 1, y + 1, Pen.Color);
        Fill(x1 + rightStart, y, x1 + rowRight + 1, y + 1, Pen.Color);
    }
}

void Canvas::TextOut(int x, int y, std::string_view text) {
    const BitmapFont& font = FontForName(Font.Name);
    const i64 cell = CellHeight(font, Font.Size, Font.Height);
    // Aligns the glyphs with the cell's bottom. A 13-row font in a 16-pixel cell starts 3 rows
    // down; in an 8-pixel cell it starts 5 rows above the cell, and firstRow skips those 5.
    const i64 glyphTop = y + cell - font.Rows;
    // Glyph rows above the cell or outside the surface are cut.
    const i64 firstRow = std::max({i64(0), y - glyphTop, -glyphTop});
    const i64 endRow = std::min<i64>(font.Rows, height_ - glyphTop);
    i64 penX = x;
    for (std::size_t at = 0; at < text.size();) {
        if (penX >= width_)
            break;
        const char32_t c = NextCharacter(text, at);
        const int advance = font.GlyphAdvance(c);
        // Characters wholly left of the surface are still decoded, as their advances place the
        // ones that follow.
        if (penX + advance > 0) {
            Fill(penX, y, penX + advance, y + cell, Brush);
            for (i64 row = firstRow; row < endRow; ++row) {
                const unsigned bits = font.RowBits(c, int(row));
                for (int col = 0; col < 8; ++col) {
                    const i64 px = penX + col;
                    // Rows were limited beforehand, so only the column needs checking before this
                    // direct write.
                    if ((bits & (0x80u >> col)) != 0 && px >= 0 && px < width_) {
                        pixels_[std::size_t((glyphTop + row) * width_ + px)] = Font.Color;
                        MarkDrawn(int(px), int(glyphTop + row), int(px) + 1,
                                  int(glyphTop + row) + 1);
                    }
                }
            }
        }
        penX += advance;
    }
}

// Adds up the same advances TextOut moves by, without regard to the surface's width; the sum is
// capped to fit an int.
int Canvas::TextWidth(std::string_view text) const {
    const BitmapFont& font = FontForName(Font.Name);
    i64 width = 0;
    for (std::size_t at = 0; at < text.size();)
        width += font.GlyphAdvance(NextCharacter(text, at));
    return int(std::min<i64>(width, INT_MAX));
}

int Canvas::TextHeight() const {
    return CellHeight(FontForName(Font.Name), Font.Size, Font.Height);
}
