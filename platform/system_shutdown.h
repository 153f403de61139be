// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the system to switch the computer off.
#pragma once

#include <memory>
#include <optional>
#include <string>

class SystemShutdown {
public:
    virtual ~SystemShutdown() = default;
    // Requests a power-off, letting the system ask the user for authorisation, and returns at
    // once: true when the request went out (or one is still waiting for its answer), false when
    // it could not be sent. The system's answer arrives later on the event loop; a refusal
    // leaves everything as it was.
    virtual bool RequestPowerOff() = 0;
};

// systemd-logind over D-Bus: on the system bus, or on the bus at `busAddress` when one is given.
std::unique_ptr<SystemShutdown>
OpenLogindShutdown(const std::optional<std::string>& busAddress = std::nullopt);
