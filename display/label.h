// SPDX-License-Identifier: GPL-3.0-or-later
// A text label: one line of left-aligned text on an opaque background, on a surface of its own.
// The label keeps its size whatever the text; text that does not fit is cut off at its edges.
#pragma once

#include "graphics/canvas.h"

#include <string>
#include <string_view>

class TLabel {
public:
    // The label starts painted: its colour, no text.
    TLabel(int width, int height, TFont font, TColor color);

    std::string_view Caption() const { return caption_; }
    const TFont& Font() const { return font_; }
    TColor Color() const { return color_; }

    // Each setter repaints the label when the value changes.
    void SetCaption(std::string_view caption);
    void SetFontColor(TColor color);
    void SetColor(TColor color);

    // Fills the label with its colour and draws the caption at its top-left corner; also what
    // the platform calls when the label must be shown again.
    void Paint();

    Canvas Surface;

private:
    std::string caption_;
    TFont font_;
    TColor color_;
};
