// SPDX-License-Identifier: GPL-3.0-or-later
// The settings read from "clock.ini", each holding its built-in default until a load replaces it.
#pragma once

#include "graphics/canvas.h"

#include <cstdint>
#include <string>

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

// Section "CD Player"
struct TCDPlayerSettings {
    bool Shuffle = false;          // "Shuffel"
    bool Repeat = false;           // "Repeat"
    std::uint8_t RepeatPasses = 2; // second value of "Repeat": passes through the disc in all
    bool Autoplay = false;         // "AutoplayCD"
    std::uint8_t DisplayMode =
        0; // "TrackPosition" 0, "TrackElapsed" 1, "CDPosition" 2, "CDElapsed" 3
    bool Shutdown = false;
};

// Section "Media Player"
struct TMediaPlayerSettings {
    bool Repeat = false;
    std::uint8_t RepeatPasses = 2;
    bool Shuffle = false; // "Shuffel"
    bool Shutdown = false;
};

// Section "Audio": MP3 and MP2 files
struct TAudioSettings {
    std::uint8_t DisplayMode = 0; // "TrackPosition" 0, "TrackElapsed" 1
    std::string Mp3Priority = "Normal";
};

// Section "Video"
struct TVideoSettings {
    std::uint8_t DisplayMode = 2; // "TrackPosition" 0, "TrackElapsed" 1, "Frames" 2
    bool CloseWin = false;
};

// The alert of the alarm, the gong or the countdown (section "Wave Files").
enum TAlertAction : std::uint8_t {
    aaNone = 0,
    aaWave = 1,
    aaSpeaker = 2,
    aaShutdown = 3,
};
