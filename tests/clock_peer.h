// SPDX-License-Identifier: GPL-3.0-or-later
// What the clock's tests set directly, where no user action leads there in one step: a mode
// entered without its player, colours without a settings file, the button set, the window's
// first placement. Everything else goes through the handlers a user uses.
#pragma once

#include "app/clock/clock.h"

#include <stdexcept>
#include <string>
#include <string_view>

struct TClockPeer {
    static void SetMode(TClock& clock, TClockMode mode) { clock.CurrentMode_ = mode; }
    static TColors& Colors(TClock& clock) { return clock.Colors_; }
    static void SetButtonSet(TClock& clock, std::uint8_t set) { clock.ButtonSet_ = set; }
    static void SetWindowCentred(TClock& clock) { clock.WindowCentred_ = true; }
    static void CheckModeMenuItem(TClock& clock, std::uint8_t mode) {
        clock.CheckModeMenuItem(mode);
    }
};

// The mode menu's item with this caption, as the user finds it.
inline TMenuItem& ModeMenuItem(const TClock& clock, std::string_view caption) {
    for (const auto& item : clock.ModeMenu().Items())
        if (item->Caption == caption)
            return *item;
    throw std::out_of_range("no menu item " + std::string(caption));
}
