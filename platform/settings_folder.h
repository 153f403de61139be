// SPDX-License-Identifier: GPL-3.0-or-later
// The folder a start from the desktop keeps its files in ("clock.ini", "playlist.tmp",
// "events.txt"): <configuration folder>/<name>, where the configuration folder is
// $XDG_CONFIG_HOME when that is an absolute path, else ~/.config.
#pragma once

#include <string>
#include <string_view>

// Makes the settings folder the current folder, creating it (and a missing configuration
// folder) with mode 0700. A folder that is a symbolic link, not a folder, or another user's is
// refused, so nothing is written through a link into someone else's folder. Empty on success,
// else why not, and the current folder is unchanged. `configHome` and `home` are the values of
// XDG_CONFIG_HOME and HOME, null when unset.
std::string EnterSettingsFolder(const char* configHome, const char* home, std::string_view name);
