// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's focus mark: a dotted line in the free row under a bar's button or under the
// volume bar, drawn on the bar's own canvas.
#pragma once

#include "graphics/canvas.h"

// Columns left to right (inclusive) of `row`: every other pixel in `mark` when `shown`, the rest
// (and all of them when hidden) in `background`.
void DrawFocusMark(Canvas& surface, int left, int right, int row, bool shown, TColor mark,
                   TColor background);
