// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/clock/clock.h"

#include "platform/window_host.h"

// Members are built in the order the class declares them, not the order written here: PopupMenu1
// comes before the item references bound to its entries, and services_ before the components whose
// initialisers read it. The menu handlers capture this, so they must not run once the clock is
// gone.
TClock::TClock(TClockServices services)
    : Alarm1(PopupMenu1.Add("Alarm", [this] { Alarm1Click(); })),
      Stopwatch1(PopupMenu1.Add("Stopwatch", [this] { Stopwatch1Click(); })),
      Timer2(PopupMenu1.Add("Timer", [this] { Timer2Click(); })),
      CDPlayer1(PopupMenu1.Add("CD Player", [this] { CDPlayer1Click(); })),
      Player(PopupMenu1.Add("Media Player", [this] { PlayerClick(); })), N1(PopupMenu1.Add("-")),
      Options1(PopupMenu1.Add("Options", [this] { optionbutonClick(); })),
      EditEvents1(PopupMenu1.Add("Edit Events", [this] { EditEvents1Click(); })),
      Exit1(PopupMenu1.Add("Exit", [this] { Exit1Click(); })), services_(services) {
    // Matches CurrentMode_, which starts as cmAlarm.
    Alarm1.Checked = true;
    EditEvents1.Enabled = false;
}

std::array<Canvas*, 6> TClock::Surfaces() {
    return {&face_.Surface(),
            &secondary_.ModeLabel().Surface,
            &secondary_.TrackLabel().Surface,
            &secondary_.Surface(),
            &bar_.Surface(),
            &volume_.Surface()};
}

// The surface is recognised by its address, so a copy of a canvas would be filled but get no paint
// handler.
void TClock::RepaintSurface(Canvas& surface) {
    // The two labels return before the fill below, so Background is not applied to them here.
    if (&surface == &secondary_.ModeLabel().Surface)
        return secondary_.ModeLabel().Paint();
    if (&surface == &secondary_.TrackLabel().Surface)
        return secondary_.TrackLabel().Paint();
    surface.Brush = Colors_.Background;
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    if (&surface == &face_.Surface())
        plochaPaint();
    else if (&surface == &secondary_.Surface())
        secondary_.plocha2Paint();
    else if (&surface == &bar_.Surface())
        bar_.buttonsPaint();
    else if (&surface == &volume_.Surface())
        volume_.volumePaint();
}
