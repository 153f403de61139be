// SPDX-License-Identifier: GPL-3.0-or-later
// What the media player asks of the window around it: the mode it runs in, the displays and
// labels it draws on, the playlist editor, and the computer's shut-down after the last pass.
#pragma once

#include "timekeeping/clock_time.h"

#include <cstdint>
#include <string_view>

class MediaPlayerHost {
public:
    virtual bool InMediaPlayerMode() const = 0;
    // Entering the mode: the button bar shows the player buttons, and the disc is stopped and
    // its device closed, whether the CD Player mode was shown or a clock mode.
    virtual void PrepareMediaPlayerMode() = 0;
    // The mode is the Media Player's: mode and menu check.
    virtual void EnterMediaPlayerMode() = 0;
    // A time on the secondary display, in one of its styles (see TSecondaryDisplay).
    virtual void DrawSmallDisplay(TClockTime time, std::uint8_t style) = 0;
    // The mode and track captions shown afresh, and the shut-down symbol of the mode.
    virtual void UpdateModeLabels() = 0;
    virtual void UpdateShutdownSymbol() = 0;
    // A message in place of the track caption, such as "File not found".
    virtual void ShowTrackCaption(std::string_view caption) = 0;
    // Runs the playlist editor, which may rewrite "playlist.tmp".
    virtual void RunPlaylistEditor() = 0;
    // Asks the system to switch the computer off.
    virtual void RequestShutdown() = 0;
    // What plays, or how, may have changed: the state, the track or entry, a pause.
    virtual void PlayerChanged() = 0;

protected:
    ~MediaPlayerHost() = default;
};
