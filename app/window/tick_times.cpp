// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/tick_times.h"

#include "app/clock/clock.h"

#include <cstdio>
#include <utility>

#include <QLoggingCategory>

namespace {

// Remembers each tick's steady reading and, with debug output on, logs its distance from the
// previous reading and the due time.
Q_LOGGING_CATEGORY(tickTimes, "chronella.tick", QtInfoMsg)

} // namespace

void TickTimes::Ticked(const TTickResult& tick, const char* atOnce) {
    // Stored before the flag test, so logging switched on mid-run still measures from the tick
    // just before.
    const std::int64_t last = std::exchange(last_, tick.SteadyMilliseconds);
    if (!tickTimes().isDebugEnabled())
        return;
    char since[48] = "first tick";
    if (last >= 0)
        std::snprintf(since, sizeof since, "tick %lld ms after the last",
                      static_cast<long long>(tick.SteadyMilliseconds - last));
    char when[64];
    // Ticked must run before Due arms the next tick, while due_ is still this one's: due 5000,
    // read 5003, gives "3 ms late".
    if (atOnce)
        std::snprintf(when, sizeof when, "at once (%s)", atOnce);
    else
        std::snprintf(when, sizeof when, "%lld ms late",
                      static_cast<long long>(tick.SteadyMilliseconds - due_));
    qCDebug(tickTimes, "%s, %s, at %02d:%02d:%02d.%03d%s", since, when, tick.Now.Hour,
            tick.Now.Minute, tick.Now.Second, tick.Millisecond,
            tick.FaceDrawn ? ", face drawn" : "");
}
