// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/tick_times.h"

#include <utility>

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(tickTimes, "chronella.tick", QtInfoMsg)

} // namespace

void TickTimes::Started(int intervalMilliseconds) {
    interval_ = intervalMilliseconds;
    last_ = -1;
}

void TickTimes::Ticked(std::int64_t steadyMilliseconds) {
    const std::int64_t last = std::exchange(last_, steadyMilliseconds);
    if (last < 0 || !tickTimes().isDebugEnabled())
        return;
    const std::int64_t gap = steadyMilliseconds - last;
    qCDebug(tickTimes, "tick %lld ms after the last, %lld ms late", static_cast<long long>(gap),
            static_cast<long long>(gap - interval_));
}
