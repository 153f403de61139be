// SPDX-License-Identifier: GPL-3.0-or-later
// A timer that never fires by itself: the test reads its settings and calls its handler.
#pragma once

#include "platform/ui_timer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class FakeTimer : public UiTimer {
public:
    void SetInterval(int milliseconds) override { interval = milliseconds; }
    int Interval() const override { return interval; }
    void SetEnabled(bool value) override { enabled = value; }
    bool Enabled() const override { return enabled; }
    void SetHandler(std::function<void()> value) override { handler = std::move(value); }

    static std::unique_ptr<UiTimer> Make() { return std::make_unique<FakeTimer>(); }

    int interval = -1;
    bool enabled = false;
    std::function<void()> handler;
};

// The timers made for one test, so that it can run what the event loop runs between two ticks.
class FakeTimers {
public:
    UiTimerFactory Maker() {
        return [this] { return std::make_unique<Listed>(timers_); };
    }
    // Runs once each handler that is due as soon as the loop is free (an enabled timer of 1 ms),
    // as the loop does once a tick is over.
    void RunDue() {
        const std::vector<FakeTimer*> due = timers_;
        for (FakeTimer* timer : due)
            if (std::ranges::find(timers_, timer) != timers_.end() && timer->enabled &&
                timer->interval == 1)
                timer->handler();
    }

private:
    struct Listed final : FakeTimer {
        explicit Listed(std::vector<FakeTimer*>& list) : List(list) { List.push_back(this); }
        ~Listed() override { std::erase(List, this); }
        std::vector<FakeTimer*>& List;
    };
    std::vector<FakeTimer*> timers_;
};
