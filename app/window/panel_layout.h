// SPDX-License-Identifier: GPL-3.0-or-later
// Where the parts of the clock lie in its 160 x 75 panel, in window pixels.
#pragma once

#include <QRect>

inline constexpr QRect kFaceArea(0, 0, 160, 33);
// The mode and track labels and the secondary display beside them.
inline constexpr QRect kModeDisplayArea(5, 32, 155, 23);
inline constexpr QRect kButtonsArea(1, 58, 97, 14);
inline constexpr QRect kVolumeArea(98, 58, 65, 15);
