// SPDX-License-Identifier: GPL-3.0-or-later
// The least any program with a 300 ms tick can cost when idle: it wakes every 300 ms and does
// nothing else. idle_cost.sh runs it beside the clocks.
#include <ctime>

int main() {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        next.tv_nsec += 300'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
