// Asks the system to switch the computer off.
#pragma once

#include <memory>
#include <optional>
#include <string>

class SystemShutdown {
public:
    virtual ~SystemShutdown() = default;
    // Requests a power-off, letting the system ask the user for authorisation; true when the
    // request was accepted.
    virtual bool RequestPowerOff() = 0;
};

// systemd-logind over D-Bus: on the system bus, or on the bus at `busAddress` when one is given.
std::unique_ptr<SystemShutdown>
OpenLogindShutdown(const std::optional<std::string>& busAddress = std::nullopt);
