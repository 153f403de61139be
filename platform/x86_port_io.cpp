// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_io.h"

#if defined(__x86_64__) || defined(__i386__)

#include <sys/io.h>

namespace {

// Reads and writes I/O ports directly, which works only after OpenSpeakerPorts has obtained access
// to them from the kernel.
class X86PortIo final : public PortIo {
public:
    std::uint8_t In(std::uint16_t port) override { return inb(port); }
    // outb takes the value first, then the port.
    void Out(std::uint16_t port, std::uint8_t value) override { outb(value, port); }
};

} // namespace

std::unique_ptr<PortIo> OpenSpeakerPorts() {
    if (ioperm(0x42, 2, 1) != 0)
        return nullptr;
    if (ioperm(0x61, 1, 1) != 0) {
        // Gives back the first two ports, so a failure leaves no access behind.
        ioperm(0x42, 2, 0);
        return nullptr;
    }
    return std::make_unique<X86PortIo>();
}

#else

std::unique_ptr<PortIo> OpenSpeakerPorts() {
    return nullptr;
}

#endif
