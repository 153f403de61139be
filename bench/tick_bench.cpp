// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the 300 ms tick: one that only reads the clock and runs the checks, and one that
// redraws the face for a new second.
#include "tests/clock_services.h"

#include <benchmark/benchmark.h>

namespace {

void Tick(benchmark::State& state, int advanceMs) {
    ClockServicesFixture services;
    services.clock.Set(2025, 3, 1, 7, 9, 5, 120);
    TClock app(services.Services());
    app.FormActivate();
    app.Timer1Timer();
    for (auto _ : state) {
        services.clock.Advance(advanceMs);
        app.Timer1Timer();
        benchmark::DoNotOptimize(app.Face().Surface().TakeDrawnArea());
    }
}

void BM_TickDrawingNothing(benchmark::State& state) {
    Tick(state, 0);
}
void BM_TickRedrawingTheFace(benchmark::State& state) {
    Tick(state, 1000);
}
BENCHMARK(BM_TickDrawingNothing);
BENCHMARK(BM_TickRedrawingTheFace);

} // namespace

BENCHMARK_MAIN();
