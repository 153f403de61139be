// SPDX-License-Identifier: GPL-3.0-or-later
// The player's priority levels (-15 idle, -2..2 lowest to highest, 15 time critical) as nice
// values of one thread.
#pragma once

#include <cstdint>
#include <sys/types.h>

int NiceForPriority(std::int32_t priority);
// Applies the level to the thread as far as the system allows: raising a priority needs a
// privilege that ordinary users may lack, and then the thread keeps the nice value it has.
void ApplyThreadPriority(pid_t thread, std::int32_t priority);
