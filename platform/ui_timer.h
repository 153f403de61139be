// SPDX-License-Identifier: GPL-3.0-or-later
// A timer whose handler runs on the user-interface thread, between other events.
#pragma once

#include <functional>
#include <memory>

class UiTimer {
public:
    virtual ~UiTimer() = default;
    // Milliseconds between calls; an enabled timer with interval 0 never fires.
    virtual void SetInterval(int milliseconds) = 0;
    virtual int Interval() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetHandler(std::function<void()> handler) = 0;
};

using UiTimerFactory = std::function<std::unique_ptr<UiTimer>()>;

// A timer on the Qt event loop of the calling thread.
std::unique_ptr<UiTimer> CreateQtUiTimer();
