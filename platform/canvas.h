// A software paint surface: a pixel buffer with one current pen, brush and font, and the
// drawing primitives the window's surfaces use, with exact integer pixel rules.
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

struct TPen {
    TColor Color = 0;
    int Width = 1; // pixels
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
    TColor Pixel(int x, int y) const; // 0 outside the surface
    std::span<const TColor> Pixels() const { return pixels_; } // row by row

    TPen Pen;
    TColor Brush = 0;
    TFont Font;

    // Lines from each point to the next: start point painted, end point not, so the last
    // point of the polyline stays unpainted.
    void Polyline(std::span<const TPoint> points);
    void Polyline(std::initializer_list<TPoint> points);
    // Interior in the brush colour, then the closed outline (every vertex) in the pen colour.
    void Polygon(std::span<const TPoint> points);
    void Polygon(std::initializer_list<TPoint> points);
    // Right and bottom coordinates are exclusive in all three rectangle primitives.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    // The text's cell, top-left at (x, y), filled with the brush colour, glyphs in the font colour.
    void TextOut(int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    int TextHeight() const;

    // True once after anything was drawn since the last call; the window presents only then.
    bool TakeDirty();

private:
    int width_;
    int height_;
    std::vector<TColor> pixels_;
    bool dirty_ = true;
};
