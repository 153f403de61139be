// SPDX-License-Identifier: GPL-3.0-or-later
// Wake-up timers as timerfds: CLOCK_REALTIME_ALARM and CLOCK_BOOTTIME_ALARM need the capability
// CAP_WAKE_ALARM (given to local desktop sessions by newer systemd); without it the timer falls
// back to CLOCK_REALTIME or CLOCK_BOOTTIME. Moments are absolute (TFD_TIMER_ABSTIME), so a timer
// set to 07:00 fires at 07:00 however long the computer slept; a wall-clock timer also reports a
// setting of the wall clock (TFD_TIMER_CANCEL_ON_SET), after which the moment wanted may differ.
#include "platform/wake_up_timer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

struct TClockIds {
    clockid_t Waking, Plain;
};

TClockIds ClockIds(WakeUpTimer::TClockKind kind) {
    return kind == WakeUpTimer::TClockKind::Wall ? TClockIds{CLOCK_REALTIME_ALARM, CLOCK_REALTIME}
                                                 : TClockIds{CLOCK_BOOTTIME_ALARM, CLOCK_BOOTTIME};
}

class TimerFdWakeUpTimer final : public WakeUpTimer {
public:
    TimerFdWakeUpTimer(TClockKind kind, bool wake, std::function<void()> fired)
        : kind_(kind), fired_(std::move(fired)) {
        const TClockIds ids = ClockIds(kind);
        if (wake)
            fd_ = timerfd_create(ids.Waking, TFD_NONBLOCK | TFD_CLOEXEC);
        wakes_ = fd_ >= 0;
        if (fd_ < 0)
            fd_ = timerfd_create(ids.Plain, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    }
    // The timer may go while its own handler runs (new settings applied from a nested event
    // loop): the notifier is let go on the event loop, after its signal.
    ~TimerFdWakeUpTimer() override {
        if (notifier_) {
            notifier_->setEnabled(false);
            notifier_.release()->deleteLater();
        }
        if (fd_ >= 0)
            close(fd_);
    }
    TimerFdWakeUpTimer(const TimerFdWakeUpTimer&) = delete;
    TimerFdWakeUpTimer& operator=(const TimerFdWakeUpTimer&) = delete;

    void SetAt(std::int64_t milliseconds) override {
        // Zero would disarm the timer; a moment that early has passed anyway.
        milliseconds = std::max<std::int64_t>(milliseconds, 1);
        itimerspec moment{};
        moment.it_value.tv_sec = time_t(milliseconds / 1000);
        moment.it_value.tv_nsec = long(milliseconds % 1000) * 1000000;
        Set(moment);
    }
    void Cancel() override { Set({}); }
    bool Wakes() const override { return wakes_; }

private:
    void Set(const itimerspec& moment) {
        if (fd_ < 0)
            return;
        const int flags =
            TFD_TIMER_ABSTIME | (kind_ == TClockKind::Wall ? TFD_TIMER_CANCEL_ON_SET : 0);
        timerfd_settime(fd_, flags, &moment, nullptr);
    }

    // An expiry reads as its count, a setting of the wall clock as ECANCELED; both are reported.
    void OnReadable() {
        std::uint64_t expirations = 0;
        if (read(fd_, &expirations, sizeof expirations) < 0 && errno != ECANCELED)
            return;
        if (fired_)
            fired_();
    }

    TClockKind kind_;
    std::function<void()> fired_;
    int fd_ = -1;
    bool wakes_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace

std::unique_ptr<WakeUpTimer> OpenWakeUpTimer(WakeUpTimer::TClockKind kind, bool wake,
                                             std::function<void()> fired) {
    return std::make_unique<TimerFdWakeUpTimer>(kind, wake, std::move(fired));
}

TWakeUpSupport WakeUpSupport() {
    const int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        // The kernel wakes the computer through a hardware clock that can raise a wake-up alarm;
        // virtual machines often have none.
        std::error_code error;
        for (const auto& rtc : std::filesystem::directory_iterator("/sys/class/rtc", error))
            if (std::filesystem::exists(rtc.path() / "wakealarm", error))
                return {true, {}};
        return {false, "This computer has no hardware clock that can wake it."};
    }
    if (errno == EPERM)
        return {false, "The system does not let Chronella wake the computer (it lacks the "
                       "capability CAP_WAKE_ALARM, which systemd 254 and later give to local "
                       "desktop sessions)."};
    return {false, "This computer or its kernel has no wake-up alarm clock."};
}
