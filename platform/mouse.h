// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse buttons as the window reports them to the handlers.
#pragma once

#include <cstdint>

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
