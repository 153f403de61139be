// SPDX-License-Identifier: GPL-3.0-or-later
// The names the clock's volume menu gives the mixer's lines, which are the names a locked line
// is known by in "clock.ini".
#pragma once

#include <string>
#include <vector>

class Mixer;

// "MASTER" for the "Volume Control" destination when there is one, then each of its lines (at
// most 20) by its name, or by its short name where the name is longer than 10 characters.
std::vector<std::string> LockableLineNames(const Mixer& mixer);
