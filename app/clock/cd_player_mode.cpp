// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the CD Player mode: the mode, the button bar, the menu and the shut-down.
#include "app/clock/clock.h"
#include "platform/window_host.h"

void TClock::CDPlayer1Click() {
    try {
        cd_.CDPlayer1Click();
    } catch (const EMediaError& error) {
        services_.Host.ShowMessage(error.what());
    }
}

bool TClock::InCDPlayerMode() const {
    return CurrentMode_ == cmCDPlayer;
}

void TClock::PrepareCDPlayerMode() {
    ButtonSet_ = 1;
    bar_.ClearButtonBar();
    bar_.buttonsPaint();
}

void TClock::DisableCDPlayerItem() {
    CDPlayer1.Enabled = false;
}

void TClock::EnterCDPlayerMode() {
    CheckModeMenuItem(cmCDPlayer);
    CurrentMode_ = cmCDPlayer;
    desktop_.PlayerModeEntered(cmCDPlayer);
    UpdateModeLabels();
    UpdateShutdownSymbol();
}

// The last pass of a disc or a list has ended with a shut-down to follow.
void TClock::RequestShutdown() {
    alerts_.AnnounceAlert("Playback ended", aaShutdown, TDesktopNotice::Urgency::Critical);
    ShutdownSystem(services_.Shutdown);
}
