// SPDX-License-Identifier: GPL-3.0-or-later
// What the CD player asks of the window around it: the mode it runs in, the displays it draws
// on, and the computer's shut-down after the last pass.
#pragma once

#include "timekeeping/clock_time.h"

#include <cstdint>

class CDPlayerHost {
public:
    virtual bool InCDPlayerMode() const = 0;
    // Entering the mode: the button bar shows the player buttons.
    virtual void PrepareCDPlayerMode() = 0;
    // Entering the mode ends the media player's playback and unloads its decoder.
    virtual void EndMediaPlayback() = 0;
    // The device could not be opened: the mode is not offered any more.
    virtual void DisableCDPlayerItem() = 0;
    // The mode is the CD Player's: menu check, labels and shut-down symbol.
    virtual void EnterCDPlayerMode() = 0;
    // A time on the secondary display, in one of its styles (see TSecondaryDisplay).
    virtual void DrawSmallDisplay(TClockTime time, std::uint8_t style) = 0;
    // The mode and track captions shown afresh.
    virtual void UpdateModeLabels() = 0;
    // Asks the system to switch the computer off.
    virtual void RequestShutdown() = 0;
    // What plays, or how, may have changed: the state, the track or entry, a pause.
    virtual void PlayerChanged() = 0;

protected:
    ~CDPlayerHost() = default;
};
