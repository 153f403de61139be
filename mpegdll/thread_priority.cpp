// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpegdll/thread_priority.h"

#include <algorithm>
#include <sys/resource.h>

int NiceForPriority(std::int32_t priority) {
    // Five nice steps per level puts lowest at 10 and highest at -10; idle and time critical
    // reach the ends of the range.
    const int level = std::clamp<std::int32_t>(priority, -15, 15);
    return std::clamp(-5 * level, -20, 19);
}

void ApplyThreadPriority(pid_t thread, std::int32_t priority) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(thread), NiceForPriority(priority));
}
