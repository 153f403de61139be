// SPDX-License-Identifier: GPL-3.0-or-later
// The wave-file and shut-down alerts, over the wave player and the system's shut-down service.
#pragma once

#include "platform/desktop_notifier.h"
#include "timekeeping/modes.h"

#include <cstdint>
#include <string>
#include <string_view>

class BleepInt;
class SystemShutdown;
class SystemSleep;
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
// or a request to switch the computer off; and the notices that go with them, on the desktop and
// to a screen reader. While an alert sound plays, the computer does not suspend for being idle.
class TAlerts {
public:
    // `spoken` gets every notice, to be said by assistive technology whatever the desktop shows.
    TAlerts(WavePlayer& wave, BleepInt& bleep, SystemShutdown& shutdown, DesktopNotifier& notifier,
            DesktopNotifier& spoken, SystemSleep& sleep)
        : wave_(wave), bleep_(bleep), shutdown_(shutdown), notifier_(notifier), spoken_(spoken),
          sleep_(sleep) {}

    // `pattern` is the speaker pattern played for aaSpeaker.
    void PerformAlert(TAlertAction action, const std::string& waveFile, std::uint8_t pattern);
    // The slow tick: an alert sound that has ended lets the computer suspend when idle again.
    void FollowSound();
    // A notice for an alert going off with `action`, headed `summary`: one with a sound offers
    // to stop it, one with a shut-down says so, and the alarm's offers to snooze.
    void AnnounceAlert(std::string summary, TAlertAction action, TDesktopNotice::Urgency level,
                       bool alarm = false);
    // The alert sound playing stops.
    void StopSound();
    // Any other notice.
    void Notify(const TDesktopNotice& notice);
    // "MissedAlertMinutes" of "System": how late an alert may still sound when the computer slept
    // (or the clock could not tick) through its time; 0, never.
    void SetMissedAlertMinutes(std::uint16_t minutes) { missedAlertMinutes_ = minutes; }
    // The most an alert may be late and still sound, in milliseconds. One noticed within its own
    // minute (a tick, or a computer woken for it that takes seconds to resume) is on time.
    std::int64_t LateLimit() const;
    // An alert too late to sound, kept for the notice of the missed ones.
    void Missed(std::string_view what);
    // One notice of the alerts missed since the last one, if there are any.
    void NotifyMissed();
    // "Notifications" of "System": off, nothing goes to the desktop (a screen reader still
    // hears it).
    void SetNotifications(bool on) { notifications_ = on; }
    bool Notifications() const { return notifications_; }

private:
    WavePlayer& wave_;
    BleepInt& bleep_;
    SystemShutdown& shutdown_;
    DesktopNotifier& notifier_;
    DesktopNotifier& spoken_;
    SystemSleep& sleep_;
    bool keepingAwake_ = false;
    bool notifications_ = true;
    std::uint16_t missedAlertMinutes_ = 10;
    std::string missed_; // what NotifyMissed lists, separated by ", "
};
