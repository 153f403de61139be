// SPDX-License-Identifier: GPL-3.0-or-later
// A timer that never fires by itself: the test reads its settings and calls its handler.
#pragma once

#include "platform/ui_timer.h"

#include <functional>
#include <memory>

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
