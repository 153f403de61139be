// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up while the window is being created, and the ways the program ends.
#include "app/clock/clock.h"
#include "audio/mixer.h"
#include "media/media_device.h"
#include "platform/window_host.h"
#include "settings/ini_sys.h"

void TClock::FormActivate() {
    volume_.BuildVolumeMenu();
    LoadSettings();
    secondary_.TrackLabel().SetCaption("");

    // The CD player is offered only when the CD audio device can be opened.
    CDPlayer1.Enabled = cd_.CheckCDAvailable();

    const std::string startWith = IniReadValue("System", "StartWith").Value;
    if (startWith == "Alarm")
        Alarm1Click();
    else if (startWith == "Stopwatch")
        Stopwatch1Click();
    else if (startWith == "Timer")
        Timer2Click();
    else if (startWith == "CD Player" && cd_.CDAvailable())
        CDPlayer1Click();
    else if (startWith == "Media Player")
        PlayerClick();

    FaceUpdatesEnabled_ = true;
    if (WindowCentred_)
        CentreWindow();
}

void TClock::FormDestroy() {
    FaceUpdatesEnabled_ = false;
    services_.AudioMixer.SetChangeHandler({}); // no mixer event may reach a closed window
}

void TClock::Exit1Click() {
    services_.Host.Terminate(0);
}

bool TClock::WMQueryEndSession() {
    return true;
}

void TClock::WMEndSession() {
    services_.Host.Close();
}
