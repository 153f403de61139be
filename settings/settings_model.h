// The settings read from "clock.ini", each holding its built-in default until a load replaces it.
#pragma once

#include "platform/canvas.h"

// Section "Colors"
struct TColors {
    TColor Background = 0xC0C0C0; // silver
    TColor Numbers = 0x000000;
    TColor AlarmSymbol = 0x000000;
    TColor ShutdownSymbol = 0x000000;
    TColor ModeText = 0x000000;
    TColor DayYear = 0x000000; // "Day+Year"
    TColor Track = 0x000000;
    TColor Button = 0x808080;
    TColor Buttontext = 0x00FFFF;
    TColor Volume = 0x00FFFF;
    TColor Volumetext = 0xFFFFFF;
    TColor Volumeborder = 0x808080;
};
