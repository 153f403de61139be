// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the Media Player mode: the mode, the button bar, the labels, and the
// errors of the players shown in the message box.
#include "app/clock/clock.h"
#include "media/media_device.h"
#include "platform/window_host.h"

void TClock::ReportingErrors(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EMediaError& error) {
        services_.Host.ShowMessage(error.what());
    } catch (const TMPEGError& error) {
        services_.Host.ShowMessage(error.what());
    }
}

void TClock::PlayerClick() {
    ReportingErrors([this] { media_.PlayerClick(); });
}

void TClock::ChoosePlayerMode(TClockMode mode) {
    if (mode == cmCDPlayer)
        CDPlayer1Click();
    else
        PlayerClick();
}

bool TClock::InMediaPlayerMode() const {
    return CurrentMode_ == cmMediaPlayer;
}

void TClock::PrepareMediaPlayerMode() {
    ButtonSet_ = 1;
    bar_.ClearButtonBar();
    bar_.buttonsPaint();
    // The Media Player takes over the device: a disc stops whether its mode was shown or it
    // played behind a clock mode.
    if (CurrentMode_ == cmCDPlayer || cd_.InPlay()) {
        cd_.stopbuttonClick();
        player_.Close();
    }
}

void TClock::EnterMediaPlayerMode() {
    CurrentMode_ = cmMediaPlayer;
    desktop_.PlayerModeEntered(cmMediaPlayer);
    CheckModeMenuItem(cmMediaPlayer);
}

void TClock::ShowTrackCaption(std::string_view caption) {
    secondary_.TrackLabel().SetCaption(caption);
}

void TClock::EndMediaPlayback() {
    media_.ReleaseForCDPlayer(CurrentMode_ == cmMediaPlayer);
}
