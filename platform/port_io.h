// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-wide access to I/O ports, for driving the PC speaker through the interval timer chip.
#pragma once

#include <cstdint>
#include <memory>

class PortIo {
public:
    virtual ~PortIo() = default;
    virtual std::uint8_t In(std::uint16_t port) = 0;
    virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

// Ports 0x42, 0x43 and 0x61 on x86 when the system grants access to them (ioperm); null
// elsewhere.
std::unique_ptr<PortIo> OpenSpeakerPorts();
