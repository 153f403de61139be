// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wall_clock_watcher.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

// Turns each cancellation of a far-off timer into a call of the handler. The timer is armed before
// the notifier starts to listen, and OnCancelled arms it again after each setting. When creating
// or arming it fails here, timer_ stays or becomes -1 and no notifier exists.
WallClockWatcher::WallClockWatcher(std::function<void()> changed) : changed_(std::move(changed)) {
    timer_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_ < 0)
        return;
    if (!Arm()) {
        close(timer_);
        timer_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(timer_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnCancelled(); });
}

WallClockWatcher::~WallClockWatcher() {
    // The notifier goes first, so that it never watches a closed descriptor.
    notifier_.reset();
    if (timer_ >= 0)
        close(timer_);
}

// At the end of time: only a setting of the clock ever makes the timer readable.
bool WallClockWatcher::Arm() {
    itimerspec never{};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    return timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) ==
           0;
}

void WallClockWatcher::OnCancelled() {
    std::uint64_t expirations = 0;
    if (read(timer_, &expirations, sizeof expirations) >= 0 || errno != ECANCELED)
        return; // woken for nothing
    // Armed before the handler runs, so a setting made meanwhile is noticed too.
    Arm();
    if (changed_)
        changed_();
}
