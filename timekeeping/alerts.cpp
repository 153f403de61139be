#include "timekeeping/alerts.h"

#include "platform/system_shutdown.h"
#include "audio/wave_player.h"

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
