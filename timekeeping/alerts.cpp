// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/alerts.h"

#include "audio/wave_player.h"
#include "platform/system_shutdown.h"
#include "platform/system_sleep.h"
#include "timekeeping/bleep_int.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxWaveName = 254; // characters

} // namespace

void PlayWaveAlert(WavePlayer& player, const std::string& FileName) {
    player.PlayNoStop(FileName.substr(0, MaxWaveName));
}

bool ShutdownSystem(SystemShutdown& shutdown) {
    return ExitWindowsPrivileged(shutdown, EWX_SHUTDOWN);
}

bool ExitWindowsPrivileged(SystemShutdown& shutdown, std::uint32_t Flags) {
    // The flag is tested first, so a call without the shut-down bit returns false before any
    // request goes out.
    return (Flags & EWX_SHUTDOWN) != 0 && shutdown.RequestPowerOff();
}

void TAlerts::PerformAlert(TAlertAction action, const std::string& waveFile, std::uint8_t pattern) {
    switch (action) {
    case aaWave:
        PlayWaveAlert(wave_, waveFile);
        // A second wave alert during the first finds the hold already taken, so the one release in
        // FollowSound matches it. If no sound starts, the next FollowSound gives the hold back.
        if (!keepingAwake_)
            sleep_.KeepAwake(true);
        keepingAwake_ = true;
        break;
    case aaSpeaker:
        bleep_.BeepPattern(pattern);
        break;
    case aaShutdown:
        ShutdownSystem(shutdown_);
        break;
    case aaNone:
        break;
    }
}

void TAlerts::AnnounceAlert(std::string summary, TAlertAction action, TDesktopNotice::Urgency level,
                            bool alarm) {
    // Snoozing is left out when the alarm's action is the shut-down.
    TDesktopNotice notice{
        std::move(summary), {}, level, action == aaWave, alarm && action != aaShutdown, alarm};
    if (action == aaShutdown)
        notice.Body = "The computer is being switched off.";
    Notify(notice);
}

std::int64_t TAlerts::LateLimit() const {
    constexpr std::int64_t kMinute = 60'000;
    // With 0 minutes set the limit is 59,999 ms, so an alert noticed within its own minute still
    // sounds; with 10 it is 600,000 ms.
    return std::max(kMinute - 1, missedAlertMinutes_ * kMinute);
}

void TAlerts::Missed(std::string_view what) {
    if (!missed_.empty())
        missed_ += ", ";
    missed_ += what;
}

void TAlerts::NotifyMissed() {
    if (missed_.empty())
        return;
    Notify(
        {"Missed while the computer was asleep", missed_, TDesktopNotice::Urgency::Normal, false});
    // Emptied after the notice has gone out, so the next one lists only alerts missed since.
    missed_.clear();
}

void TAlerts::FollowSound() {
    if (keepingAwake_ && !wave_.IsPlaying()) {
        keepingAwake_ = false;
        sleep_.KeepAwake(false);
    }
}

void TAlerts::StopSound() {
    wave_.Stop();
    // Once the player reports silence, the hold on suspending goes now instead of at the next slow
    // tick.
    FollowSound();
}

void TAlerts::Notify(const TDesktopNotice& notice) {
    spoken_.Notify(notice);
    if (notifications_)
        notifier_.Notify(notice);
}
