// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's sleep as the program takes part in it: told before a suspend and after the
// resume, with a moment before the suspend to get ready, and able to keep an idle suspend off
// while an alert sounds.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SystemSleep {
public:
    virtual ~SystemSleep() = default;
    // On: the computer does not suspend for being idle; off again when the alert sound ends.
    virtual void KeepAwake(bool on) = 0;
};

struct TSleepHandlers {
    std::function<void()> BeforeSleep; // the computer is about to suspend
    std::function<void()> AfterResume; // it has resumed
};

// systemd-logind on the system bus, or on the bus at `busAddress` when one is given; every call
// asynchronous. Without the bus or logind nothing is reported and nothing happens.
std::unique_ptr<SystemSleep>
OpenLogindSleep(TSleepHandlers handlers,
                const std::optional<std::string>& busAddress = std::nullopt);
