// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/label.h"

// Keeps the caption, font and background colour, and redraws the whole surface from them; a setter
// stores a changed value before painting and skips an equal one.
TLabel::TLabel(int width, int height, TFont font, TColor color)
    : Surface(width, height, color), font_(font), color_(color) {}

void TLabel::SetCaption(std::string_view caption) {
    if (caption == caption_)
        return;
    caption_.assign(caption);
    Paint();
}

void TLabel::SetFontColor(TColor color) {
    if (color == font_.Color)
        return;
    font_.Color = color;
    Paint();
}

void TLabel::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Paint();
}

void TLabel::Paint() {
    Surface.Brush = color_;
    // Filling first wipes the old caption, which may be longer.
    Surface.FillRect(0, 0, Surface.Width(), Surface.Height());
    Surface.Font = font_;
    Surface.TextOut(0, 0, caption_);
}
