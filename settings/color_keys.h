// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of section "Colors", each with the colour of the settings model it sets.
#pragma once

#include "settings/settings_model.h"

struct TColorKey {
    const char* Name;
    TColor TColors::*Color;
};

inline constexpr TColorKey kColorKeys[] = {
    {"Background", &TColors::Background},
    {"Numbers", &TColors::Numbers},
    {"AlarmSymbol", &TColors::AlarmSymbol},
    {"ShutdownSymbol", &TColors::ShutdownSymbol},
    {"ModeText", &TColors::ModeText},
    {"Day+Year", &TColors::DayYear},
    {"Track", &TColors::Track},
    {"Button", &TColors::Button},
    {"Buttontext", &TColors::Buttontext},
    {"Volume", &TColors::Volume},
    {"Volumetext", &TColors::Volumetext},
    {"Volumeborder", &TColors::Volumeborder},
};
