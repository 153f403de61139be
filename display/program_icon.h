// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a seven-segment "12" in the face's colours on a rounded silver tile.
#pragma once

#include "graphics/canvas.h"

// Where the icon shows what lies behind it.
inline constexpr TColor IconClear = 0xFF00FF;

// The icon `size` pixels square. Multiples of 32 draw the large digits, other sizes the small
// ones; each is enlarged by whole pixels, so the digits stay crisp, and centred.
Canvas DrawProgramIcon(int size);
