// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file named by the user can be read, said as the system says it, for messages.
#pragma once

#include <string>

// Empty when the file opens for reading and is no folder; else the reason, such as "No such
// file or directory". Opened without waiting, so that a pipe of the name cannot hold the caller.
std::string WhyUnreadable(const std::string& path);
