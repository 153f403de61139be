// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/focus_mark.h"

// Clears the row from left to right, both included, then dots every second pixel: 18 to 31 marks
// 18, 20 and so on to 30.
void DrawFocusMark(Canvas& surface, int left, int right, int row, bool shown, TColor mark,
                   TColor background) {
    surface.Brush = background;
    surface.FillRect(left, row, right + 1, row + 1);
    if (!shown)
        return;
    surface.Brush = mark;
    for (int x = left; x <= right; x += 2)
        surface.FillRect(x, row, x + 1, row + 1);
}
