// SPDX-License-Identifier: GPL-3.0-or-later
// A software paint surface: a pixel buffer with one current pen, brush and font, and the
// drawing primitives the window's surfaces use, with exact integer pixel rules. Everything is
// clipped to the surface; coordinates may lie anywhere in the int range. No primitive allocates.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// 24-bit colour, red in the low byte, then green, then blue (0x0000FF is red).
using TColor = std::uint32_t;

struct TPoint {
    int X;
    int Y;
};

// Columns Left..Right-1 and rows Top..Bottom-1.
struct TArea {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool Empty() const { return Right <= Left || Bottom <= Top; }
    explicit operator bool() const { return !Empty(); }
    friend bool operator==(const TArea&, const TArea&) = default;
};

struct TPen {
    TColor Color = 0;
    // Pixels. A line W pixels wide covers, across its main direction, the offsets -W/2 to
    // (W-1)/2 from the one-pixel line: width 2 adds the left neighbour of a steep line and the
    // upper one of a flat line. Below 1 counts as 1. Rectangle outlines are always one pixel.
    int Width = 1;
};

struct TFont {
    std::string_view Name = "System"; // face name; resolved to one of the bitmap fonts
    int Size = 0;                     // points; when 0, Height applies
    int Height = 13;                  // cell height in pixels, used when Size is 0
    TColor Color = 0;
};

class Canvas {
public:
    Canvas(int width, int height, TColor fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TColor Pixel(int x, int y) const;                          // 0 outside the surface
    std::span<const TColor> Pixels() const { return pixels_; } // row by row

    TPen Pen;
    TColor Brush = 0;
    TFont Font;

    // Lines from each point to the next: start point painted, end point not, so the last
    // point of the polyline stays unpainted. Where a line passes exactly between two pixels,
    // the one farther from its start is painted.
    void Polyline(std::span<const TPoint> points);
    void Polyline(std::initializer_list<TPoint> points);
    // Interior in the brush colour, then the closed outline (every vertex) in the pen colour.
    // The interior is every pixel whose centre lies inside by the even-odd rule.
    void Polygon(std::span<const TPoint> points);
    void Polygon(std::initializer_list<TPoint> points);
    // Right and bottom coordinates are exclusive in all three rectangle primitives; a rectangle
    // with x2 <= x1 or y2 <= y1 paints nothing.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(int x1, int y1, int x2, int y2);
    // Each corner is a quarter of an ellipse w wide and h high (w and h capped at the
    // rectangle's width and height): the outline is every pixel of the rounded shape, by its
    // centre, that has a side neighbour outside it.
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    // The text's cell, top-left at (x, y), filled with the brush colour, glyphs in the font colour.
    // The text is UTF-8; bytes that are not are read as code page 1250 (see NextCharacter).
    // The glyphs' baseline lies the font's descent above the cell's bottom; a taller cell adds
    // room above them, a shorter one cuts their top.
    void TextOut(int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    int TextHeight() const;

    // The smallest rectangle holding everything drawn since the last call (empty when nothing
    // was): the window compares and presents only that.
    TArea TakeDrawnArea();

private:
    // Fills columns x1..x2-1 and rows y1..y2-1 of the surface, clipping them to it.
    void Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, TColor color);
    void Line(TPoint from, TPoint to);
    void FillPolygon(std::span<const TPoint> points);
    void MarkDrawn(int x1, int y1, int x2, int y2); // a clipped area

    int width_;
    int height_;
    std::vector<TColor> pixels_;
    std::vector<std::uint8_t> crossings_; // one per column and one past the last; for FillPolygon
    TArea drawn_;                         // the whole surface at first: it has never been presented
};
