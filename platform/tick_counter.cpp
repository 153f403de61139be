// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tick_counter.h"

#include <chrono>
#include <thread>

namespace {

// Supplies timed waits with a steady millisecond count and a short sleep between readings.
class SteadyTicks final : public TickCounter {
public:
    std::uint32_t Milliseconds() const override {
        using namespace std::chrono;
        // Keeps the low 32 bits; unsigned differences survive the wrap: 5 - 4294967290 gives 11.
        return std::uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Pause() const override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

} // namespace

const TickCounter& SystemTicks() {
    static const SteadyTicks ticks;
    return ticks;
}
