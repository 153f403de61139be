// The cost of the 300 ms tick: one that only reads the clock and runs the checks, and one that
// redraws the face for a new second.
#include "app/clock.h"
#include "platform/clock_source.h"
#include "platform/window_host.h"

#include <benchmark/benchmark.h>

namespace {

class NoWindow final : public WindowHost {
public:
    void Terminate(int) override {}
};

// A clock that stands still, or moves one second per reading.
class SteppingClock final : public ClockSource {
public:
    explicit SteppingClock(bool step) : step_(step) {}
    TLocalTime Now() const override {
        if (step_)
            second_ = (second_ + 1) % 60;
        return {2025, 3, 1, 7, 9, 5, second_, 120};
    }

private:
    bool step_;
    mutable int second_ = 7;
};

void Tick(benchmark::State& state, bool newSecond) {
    SteppingClock clock(newSecond);
    NoWindow host;
    TClock app({clock, host});
    app.FormActivate();
    for (auto _ : state) {
        app.Timer1Timer();
        benchmark::DoNotOptimize(app.plocha.TakeDirty());
    }
}

void BM_TickDrawingNothing(benchmark::State& state) {
    Tick(state, false);
}
void BM_TickRedrawingTheFace(benchmark::State& state) {
    Tick(state, true);
}
BENCHMARK(BM_TickDrawingNothing);
BENCHMARK(BM_TickRedrawingTheFace);

} // namespace

BENCHMARK_MAIN();
