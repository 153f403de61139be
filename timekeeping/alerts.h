// SPDX-License-Identifier: GPL-3.0-or-later
// The wave-file and shut-down alerts, over the wave player and the system's shut-down service.
#pragma once

#include "platform/desktop_notifier.h"
#include "timekeeping/modes.h"

#include <cstdint>
#include <string>

class BleepInt;
class SystemShutdown;
class WavePlayer;

// Exit flag for switching the computer off.
constexpr std::uint32_t EWX_SHUTDOWN = 1;

// Starts the file in the background and returns at once; a sound still playing is not
// interrupted and this one is then dropped. Names longer than 254 characters are cut to 254.
void PlayWaveAlert(WavePlayer& player, const std::string& FileName);

// True when the request went out; the system answers later, and a refusal leaves everything as
// it was.
bool ShutdownSystem(SystemShutdown& shutdown);

// Only the shut-down exit is offered; other flags are refused. The system asks the user for
// authorisation where it needs to, in place of a privilege of the process.
bool ExitWindowsPrivileged(SystemShutdown& shutdown, std::uint32_t Flags);

// The alert actions the alarm, the gong and the countdown share: a wave file, a speaker pattern
// or a request to switch the computer off; and the notices on the desktop that go with them.
class TAlerts {
public:
    TAlerts(WavePlayer& wave, BleepInt& bleep, SystemShutdown& shutdown, DesktopNotifier& notifier)
        : wave_(wave), bleep_(bleep), shutdown_(shutdown), notifier_(notifier) {}

    // `pattern` is the speaker pattern played for aaSpeaker.
    void PerformAlert(TAlertAction action, const std::string& waveFile, std::uint8_t pattern);
    // A notice for an alert going off with `action`, headed `summary`: one with a sound offers
    // to stop it, one with a shut-down says so.
    void AnnounceAlert(std::string summary, TAlertAction action, TDesktopNotice::Urgency level);
    // Any other notice.
    void Notify(const TDesktopNotice& notice);
    // "Notifications" of "System": off, nothing goes to the desktop.
    void SetNotifications(bool on) { notifications_ = on; }
    bool Notifications() const { return notifications_; }

private:
    WavePlayer& wave_;
    BleepInt& bleep_;
    SystemShutdown& shutdown_;
    DesktopNotifier& notifier_;
    bool notifications_ = true;
};
