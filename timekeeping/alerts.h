// The wave-file and shut-down alerts, over the wave player and the system's shut-down service.
#pragma once

#include <cstdint>
#include <string>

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
