// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_timer.h"

#include <QObject>
#include <QTimer>

namespace {

// Calls one handler repeatedly on the Qt event loop while the timer is enabled. The interval and
// the enabled flag are kept apart and Apply works out the QTimer's state from both, so they can be
// set in either order and the interval survives a disable.
class QtUiTimer final : public UiTimer {
public:
    QtUiTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (handler_) {
                handler_();
            }
        });
    }

    void SetInterval(int milliseconds) override {
        interval_ = milliseconds;
        Apply();
    }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override {
        enabled_ = enabled;
        Apply();
    }
    bool Enabled() const override { return enabled_; }
    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    // A QTimer with interval 0 would fire at every pass of the event loop.
    void Apply() {
        if (enabled_ && interval_ > 0) {
            // Starting a running QTimer begins its interval anew, so setting even the same value
            // postpones the next call.
            timer_.start(interval_);
        } else {
            timer_.stop();
        }
    }

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    std::function<void()> handler_;
};

} // namespace

std::unique_ptr<UiTimer> CreateQtUiTimer() {
    return std::make_unique<QtUiTimer>();
}
