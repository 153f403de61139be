// SPDX-License-Identifier: GPL-3.0-or-later
// The least any program that shows each second can cost when idle: it wakes just after every
// second of the wall clock and does nothing else. idle_cost.sh runs it beside the clocks.
#include <ctime>

int main() {
    timespec next{};
    clock_gettime(CLOCK_REALTIME, &next);
    next.tv_nsec = 2'000'000;
    for (;;) {
        ++next.tv_sec;
        clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &next, nullptr);
    }
}
