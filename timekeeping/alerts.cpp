// SPDX-License-Identifier: GPL-3.0-or-later
#include "timekeeping/alerts.h"

#include "audio/wave_player.h"
#include "platform/system_shutdown.h"
#include "timekeeping/bleep_int.h"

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
    return (Flags & EWX_SHUTDOWN) != 0 && shutdown.RequestPowerOff();
}

void TAlerts::PerformAlert(TAlertAction action, const std::string& waveFile, std::uint8_t pattern) {
    switch (action) {
    case aaWave:
        PlayWaveAlert(wave_, waveFile);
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

void TAlerts::AnnounceAlert(std::string summary, TAlertAction action,
                            TDesktopNotice::Urgency level) {
    TDesktopNotice notice{std::move(summary), {}, level, action == aaWave};
    if (action == aaShutdown)
        notice.Body = "The computer is being switched off.";
    Notify(notice);
}

void TAlerts::Notify(const TDesktopNotice& notice) {
    if (notifications_)
        notifier_.Notify(notice);
}
