// SPDX-License-Identifier: GPL-3.0-or-later
// Switching between the clock modes from the mode menu, and the menu's check mark.
#include "app/clock/clock.h"

void TClock::CheckModeMenuItem(std::uint8_t mode) {
    TMenuItem* items[] = {&Alarm1, &Stopwatch1, &Timer2, &CDPlayer1, &Player};
    for (TMenuItem* item : items)
        item->Checked = false;
    if (mode >= cmAlarm && mode <= cmMediaPlayer)
        items[mode - cmAlarm]->Checked = true;
}

// A mode switch stops nothing: the alarm, stopwatch and countdown keep running in every mode,
// and a CD or file that is playing keeps playing.
void TClock::SwitchToClockMode(TClockMode mode) {
    if (CurrentMode_ == cmCDPlayer || CurrentMode_ == cmMediaPlayer) {
        ButtonSet_ = 0;
        bar_.ClearButtonBar();
        bar_.buttonsPaint();
        if (CurrentMode_ == cmCDPlayer)
            cd_.ReleaseCDPlayer();
        else
            media_.ReleaseMediaPlayer();
    }
    CurrentMode_ = mode;
    desktop_.Changed();
    UpdateModeLabels();
    CheckModeMenuItem(mode);
    UpdateShutdownSymbol();
}

void TClock::Alarm1Click() {
    SwitchToClockMode(cmAlarm);
}

void TClock::Stopwatch1Click() {
    SwitchToClockMode(cmStopwatch);
}

void TClock::Timer2Click() {
    SwitchToClockMode(cmTimer);
}
