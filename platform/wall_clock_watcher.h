// SPDX-License-Identifier: GPL-3.0-or-later
// Tells when the system's wall clock is set: by hand, by a time synchronisation that steps it,
// or on a resume from suspend, which the kernel counts as a setting (the wall clock moved on
// while the monotonic clock stood). A time-zone change is not a setting of the clock; the
// TimeZoneWatcher tells of that.
//
// It holds a timer on CLOCK_REALTIME that never expires, armed to be cancelled by every setting
// of the clock, and calls its handler on the Qt event loop of the thread that made it, once for
// each setting noticed (settings close together may be told once). Each watcher is independent,
// so a part of the program that needs to know makes its own. Where the kernel offers no such
// timer, Watching() is false and nothing is told.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class WallClockWatcher {
public:
    explicit WallClockWatcher(std::function<void()> changed);
    ~WallClockWatcher();
    WallClockWatcher(const WallClockWatcher&) = delete;
    WallClockWatcher& operator=(const WallClockWatcher&) = delete;

    bool Watching() const { return timer_ >= 0; }

private:
    bool Arm();
    void OnCancelled();

    std::function<void()> changed_;
    int timer_ = -1; // the timerfd
    std::unique_ptr<QSocketNotifier> notifier_;
};
