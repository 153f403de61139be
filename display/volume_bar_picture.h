// SPDX-License-Identifier: GPL-3.0-or-later
// The volume bar's picture, drawn the same wherever it is shown.
#pragma once

#include "graphics/canvas.h"
#include "settings/settings_model.h"

#include <cstdint>
#include <optional>
#include <string_view>

// On `surface`: the bar's rounded border and, for no line, "No Mixer"; else the line's caption
// (none when empty) and the knob at position P (1..51).
void DrawVolumeBarPicture(Canvas& surface, const TColors& colors,
                          std::optional<std::string_view> caption, std::uint8_t P);
