// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the bars: its focus goes round the buttons of the current set and the volume
// bar, each marked under it while it has the focus; the focused button is pressed as a click
// presses it, and the focused volume bar is moved in steps.
#include "app/clock/clock.h"

void TClock::MoveFocus(bool backwards) {
    // The parts in the order Tab goes: the buttons 1 to n, then the volume bar while it shows a
    // line. 0 is none.
    const int buttons = bar_.ButtonCount();
    const int parts = buttons + (volume_.LineCaption() ? 1 : 0);
    if (parts == 0)
        return;
    int focus = volume_.Focused() ? buttons + 1 : bar_.FocusedButton();
    if (backwards)
        focus = focus <= 1 ? parts : focus - 1;
    else
        focus = focus >= parts ? 1 : focus + 1;
    bar_.SetFocusedButton(focus <= buttons ? std::uint8_t(focus) : 0);
    volume_.SetFocused(focus > buttons);
}

void TClock::PressFocused() {
    bar_.PressButton(bar_.FocusedButton());
}

void TClock::StepVolume(int percent) {
    if (volume_.Focused())
        volume_.SetVolumePercent(volume_.VolumePercent() + percent);
}

void TClock::ClearFocus() {
    bar_.SetFocusedButton(0);
    volume_.SetFocused(false);
}
