// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/button_bar.h"

#include "display/focus_mark.h"

#include <array>
#include <initializer_list>
#include <span>

namespace {

using Triangle = std::array<TPoint, 3>;

// Nested polygons outlined in the pen over the face-coloured brush: together a solid triangle.
void DrawTriangle(Canvas& bar, int offset, std::initializer_list<Triangle> nested) {
    // Each smaller outline covers the gap inside the one before it, so the order is from the
    // outside in. The brush must already hold the face colour, which DrawButton() sees to.
    for (const Triangle& t : nested) {
        bar.Polygon({{t[0].X + offset, t[0].Y + offset},
                     {t[1].X + offset, t[1].Y + offset},
                     {t[2].X + offset, t[2].Y + offset}});
    }
}

void DrawLine(Canvas& bar, int offset, TPoint from, TPoint to) {
    bar.Polyline({{from.X + offset, from.Y + offset}, {to.X + offset, to.Y + offset}});
}

// Glyphs in unpressed coordinates; the pressed look moves them one pixel right and down.
using GlyphDrawer = void (*)(Canvas& bar, int offset, TColor text);

void DownGlyph(Canvas& bar, int o, TColor) {
    DrawTriangle(
        bar, o,
        {{{{3, 4}, {11, 4}, {7, 8}}}, {{{4, 5}, {10, 5}, {7, 7}}}, {{{5, 6}, {9, 6}, {7, 6}}}});
}

void UpGlyph(Canvas& bar, int o, TColor) {
    DrawTriangle(bar, o,
                 {{{{20, 8}, {28, 8}, {24, 4}}},
                  {{{21, 7}, {27, 7}, {24, 5}}},
                  {{{22, 6}, {26, 6}, {24, 6}}}});
}

void SelectCaption(Canvas& bar, int o, TColor) {
    bar.TextOut(38 + o, 1 + o, "SLCT");
}

void ReadCaption(Canvas& bar, int o, TColor) {
    bar.TextOut(71 + o, 1 + o, "SET");
}

void EjectGlyph(Canvas& bar, int o, TColor) {
    DrawTriangle(
        bar, o,
        {{{{3, 7}, {11, 7}, {7, 3}}}, {{{4, 6}, {10, 6}, {7, 4}}}, {{{5, 5}, {9, 5}, {7, 5}}}});
    // A line's end point is not drawn: this covers columns 3 to 11, the width of the triangle's
    // base.
    DrawLine(bar, o, {3, 9}, {12, 9});
}

void PlayGlyph(Canvas& bar, int o, TColor) {
    DrawTriangle(bar, o,
                 {{{{22, 3}, {22, 9}, {26, 6}}},
                  {{{23, 4}, {23, 8}, {25, 6}}},
                  {{{24, 5}, {24, 7}, {24, 6}}}});
}

void StopGlyph(Canvas& bar, int o, TColor text) {
    // Leaves the brush in the text colour; DrawButton() sets it anew before its next fill.
    bar.Brush = text;
    bar.FillRect(38 + o, 4 + o, 44 + o, 9 + o);
}

void PreviousGlyph(Canvas& bar, int o, TColor) {
    DrawTriangle(bar, o,
                 {{{{58, 3}, {58, 9}, {54, 6}}},
                  {{{57, 4}, {57, 8}, {55, 6}}},
                  {{{56, 5}, {56, 7}, {56, 6}}}});
    DrawLine(bar, o, {53, 3}, {53, 10});
}

void PauseGlyph(Canvas& bar, int o, TColor) {
    bar.Pen.Width = 2;
    DrawLine(bar, o, {71, 4}, {71, 9});
    DrawLine(bar, o, {75, 4}, {75, 9});
    // DrawButton() sets the width only before the frame, so the glyph puts it back for whatever is
    // drawn next.
    bar.Pen.Width = 1;
}

void NextGlyph(Canvas& bar, int o, TColor) {
    DrawTriangle(bar, o,
                 {{{{86, 3}, {86, 9}, {90, 6}}},
                  {{{87, 4}, {87, 8}, {89, 6}}},
                  {{{88, 5}, {88, 7}, {88, 6}}}});
    DrawLine(bar, o, {91, 3}, {91, 10});
}

// One entry of a button set. Its place in the table plus one is the button's number, so reordering
// a table changes what the host receives.
struct BarButton {
    int Left, Right;       // drawn columns; the frame spans rows 0 to 12
    int HitFirst, HitLast; // the mouse columns that reach it, not quite its drawn extent
    GlyphDrawer Glyph;
    std::string_view Name; // as a screen reader says it
};

// Hit ranges join without gaps but lag behind the frames: column 32 is the right edge of "Up" and
// yet reaches "Select". Columns from 91 on reach nothing.
constexpr BarButton kClockButtons[] = {
    {0, 15, 0, 14, DownGlyph, "Down"},
    {17, 32, 15, 30, UpGlyph, "Up"},
    {33, 63, 31, 60, SelectCaption, "Select"},
    {64, 94, 61, 90, ReadCaption, "Set"},
};

constexpr BarButton kPlayerButtons[] = {
    {0, 15, 0, 14, EjectGlyph, "Eject"},   {17, 32, 15, 30, PlayGlyph, "Play"},
    {33, 48, 31, 47, StopGlyph, "Stop"},   {49, 64, 48, 63, PreviousGlyph, "Previous"},
    {65, 80, 64, 79, PauseGlyph, "Pause"}, {81, 96, 80, 94, NextGlyph, "Next"},
};

// The row under the buttons' frames, where the focus mark goes.
constexpr int kFocusRow = 13;

// ButtonSet 0 the clock set, 1 the player set; any other value has no buttons_.
std::span<const BarButton> ButtonsOf(std::uint8_t buttonSet) {
    if (buttonSet == 0)
        return kClockButtons;
    if (buttonSet == 1)
        return kPlayerButtons;
    return {};
}

} // namespace

// Paints frame, face and glyph in that order. The face fill wipes the old glyph, so a change
// between the pressed and unpressed looks leaves no shifted copy behind.
void TButtonBar::DrawButton(std::uint8_t index, std::uint8_t look) {
    // buttonSet_ refers to the window's own value, which can change between calls, so each method
    // looks the set up afresh and checks the index against it.
    const std::span<const BarButton> set = ButtonsOf(buttonSet_);
    if (index < 1 || index > set.size())
        return;
    const BarButton& button = set[index - 1];

    // Forces the high four bits of each channel on for light; dark keeps only the low five. A face
    // of 0xC0C0C0 gives 0xF0F0F0 and 0x000000.
    const TColor light = colors_.Button | 0xF0F0F0;
    const TColor dark = colors_.Button & 0x1F1F1F;
    // The flat look keeps these values, so its frame and face vanish into the bar and only the
    // glyph shows.
    TColor topLeft = colors_.Background;
    TColor face = colors_.Background;
    TColor bottomRight = colors_.Background;
    if (look == blRaised || look == blPressed) {
        face = colors_.Button;
        topLeft = look == blRaised ? light : dark;
        bottomRight = look == blRaised ? dark : light;
    }
    const int l = button.Left;
    const int r = button.Right;

    // The corners (l, 0), (r, 0), (r, 1), (l, 12) and (r, 12) keep the bar's background.
    buttons_.Pen = {topLeft, 1};
    buttons_.Polyline({{l, 11}, {l, 1}, {l + 1, 0}, {r, 0}});
    buttons_.Brush = face;
    // Right and bottom are exclusive: columns l + 1 to r - 1, rows 1 to 11, just inside the frame.
    buttons_.FillRect(l + 1, 1, r, 12);
    buttons_.Pen.Color = bottomRight;
    buttons_.Polyline({{l + 1, 12}, {r - 1, 12}, {r, 11}, {r, 1}});

    buttons_.Pen.Color = colors_.Buttontext;
    buttons_.Font = {.Name = "Small font", .Size = 6, .Color = colors_.Buttontext};
    button.Glyph(buttons_, look == blPressed ? 1 : 0, colors_.Buttontext);
}

std::uint8_t TButtonBar::ButtonCount() const {
    return std::uint8_t(ButtonsOf(buttonSet_).size());
}

std::string_view TButtonBar::ButtonName(std::uint8_t index) const {
    const std::span<const BarButton> set = ButtonsOf(buttonSet_);
    return index >= 1 && index <= set.size() ? set[index - 1].Name : std::string_view();
}

// For "Down" this gives 0, 0, 16, 13: the drawn frame, not the hit range that ButtonAt() uses.
TButtonBar::TButtonArea TButtonBar::ButtonArea(std::uint8_t index) const {
    const std::span<const BarButton> set = ButtonsOf(buttonSet_);
    if (index < 1 || index > set.size())
        return {};
    return {set[index - 1].Left, 0, set[index - 1].Right + 1, kFocusRow};
}

void TButtonBar::SetFocusedButton(std::uint8_t index) {
    FocusedButton_ = index;
    DrawFocusMarks();
}

// Wipes the whole focus row before marking, so a mark under an earlier button goes too. With an
// empty set the focus becomes 0 and no mark is drawn.
void TButtonBar::DrawFocusMarks() {
    const std::span<const BarButton> set = ButtonsOf(buttonSet_);
    // A set of fewer buttons came in: the focus stays on the bar, on its last button.
    if (FocusedButton_ > set.size())
        FocusedButton_ = std::uint8_t(set.size());
    DrawFocusMark(buttons_, 0, buttons_.Width() - 1, kFocusRow, false, colors_.Buttontext,
                  colors_.Background);
    if (FocusedButton_ != 0) {
        const BarButton& button = set[FocusedButton_ - 1];
        DrawFocusMark(buttons_, button.Left + 1, button.Right - 1, kFocusRow, true,
                      colors_.Buttontext, colors_.Background);
    }
}

// Calls the host without touching the held or hovered state and without drawing.
void TButtonBar::PressButton(std::uint8_t index) {
    if (index >= 1 && index <= ButtonsOf(buttonSet_).size())
        host_.ButtonClick(buttonSet_, index);
}

std::uint8_t TButtonBar::ButtonAt(int X) const {
    const std::span<const BarButton> set = ButtonsOf(buttonSet_);
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (X >= set[i].HitFirst && X <= set[i].HitLast)
            return std::uint8_t(i + 1);
    }
    return 0;
}

// Wipes the focus row as well and redraws nothing. Frames of the two sets differ and
// buttonsPaint() does not fill the gaps between them, so a change of set needs this first, then
// buttonsPaint().
void TButtonBar::ClearButtonBar() {
    buttons_.Brush = colors_.Background;
    buttons_.FillRect(0, 0, 97, 17);
}

void TButtonBar::buttonsPaint() {
    const std::size_t count = ButtonsOf(buttonSet_).size();
    for (std::size_t i = 1; i <= count; ++i)
        DrawButton(std::uint8_t(i), blFlat);
    DrawFocusMarks();
    // 60 lies outside the seconds 0 to 59 and marks that no highlight is pending. HoveredButton_
    // keeps its old value here; the next move sees the 60 and drops it, so the same button can be
    // raised again.
    ButtonHoverSecond_ = 60;
}

void TButtonBar::UnhoverButton() {
    if (HoveredButton_ != 0)
        DrawButton(HoveredButton_, blFlat);
    HoveredButton_ = 0;
}

void TButtonBar::buttonsMouseMove(TMouseButton, int X, int, std::uint16_t faceSecond) {
    // After a time-out the bar is flat again, whatever HoveredButton_ still names.
    if (ButtonHoverSecond_ == 60)
        HoveredButton_ = 0;
    // Stamped before the hit test, so a move off every button also keeps the highlight alive.
    ButtonHoverSecond_ = std::uint8_t(faceSecond);
    const std::uint8_t button = ButtonAt(X);
    if (button == 0 || button == HoveredButton_)
        return; // off every button the previous highlight stays
    DrawButton(button, ButtonHeld_ ? blPressed : blRaised);
    // Must run before HoveredButton_ takes the new number, as it flattens the button still named
    // there.
    UnhoverButton();
    HoveredButton_ = button;
}

// HoveredButton_ stays as it was; only moves set it to a button.
void TButtonBar::buttonsMouseDown(TMouseButton, int X, int) {
    ButtonHeld_ = true;
    if (const std::uint8_t button = ButtonAt(X); button != 0)
        DrawButton(button, blPressed);
}

// Only the release position counts: pressing one button and releasing over another runs the
// other one. Nothing is redrawn; the next move or the time-out does that.
void TButtonBar::buttonsMouseUp(TMouseButton, int X, int) {
    // Both fields are reset before the host is called, so a handler that asks the bar finds
    // nothing held or hovered.
    ButtonHeld_ = false;
    HoveredButton_ = 0;
    if (const std::uint8_t button = ButtonAt(X); button != 0)
        host_.ButtonClick(buttonSet_, button);
}

// Does nothing when no button is held, so a mere highlight is left to its time-out.
void TButtonBar::EndButtonHold() {
    if (!ButtonHeld_)
        return;
    ButtonHeld_ = false;
    HoveredButton_ = 0;
    buttonsPaint();
}
