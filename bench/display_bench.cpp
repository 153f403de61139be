// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the tick while the secondary display is redrawn on every tick (a running
// stopwatch), and of a mouse move that changes the button highlight. The reference is a tick
// that draws nothing; "x_reference" is the ratio against it, measured in the same run, and
// "allocations" counts heap allocations per call, which should be none.
#include "tests/clock_services.h"
#include "tests/timekeeping_peer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

} // namespace

// The replacements pair malloc with free; GCC cannot see that through the inlined calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Clock {
    Clock() {
        services.clock.Set(2025, 3, 1, 7, 9, 5, 120);
        app.FormActivate();
        app.Timer1Timer();
    }
    ClockServicesFixture services;
    TClock app{services.Services()};
};

// Nanoseconds per call of `step` over many calls.
template <typename Step> double Nanoseconds(Step step) {
    constexpr int kCalls = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        step();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           kCalls;
}

double QuietTickNanoseconds() {
    Clock reference;
    return Nanoseconds([&] { reference.app.Timer1Timer(); });
}

template <typename Step> void Measure(benchmark::State& state, Step step) {
    for (auto _ : state)
        step();
    const std::size_t before = allocations;
    step();
    state.counters["allocations"] = double(allocations - before);
    state.counters["x_reference"] = Nanoseconds(step) / QuietTickNanoseconds();
}

void BM_TickWithRunningStopwatch(benchmark::State& state) {
    Clock clock;
    clock.app.Stopwatch1Click();
    TimekeepingPeer::StopwatchState(clock.app.Stopwatch()) = swRunning;
    Measure(state, [&] {
        clock.services.clock.Advance(10); // a new value, never a new second of the face
        clock.app.Timer1Timer();
        benchmark::DoNotOptimize(clock.app.SecondaryDisplay().Surface().TakeDrawnArea());
    });
}

void BM_HighlightMovingBetweenButtons(benchmark::State& state) {
    Clock clock;
    int x = 5;
    Measure(state, [&] {
        x = x == 5 ? 20 : 5;
        clock.app.buttonsMouseMove(TMouseButton::mbLeft, x, 5);
        benchmark::DoNotOptimize(clock.app.ButtonBar().Surface().TakeDrawnArea());
    });
}

BENCHMARK(BM_TickWithRunningStopwatch);
BENCHMARK(BM_HighlightMovingBetweenButtons);

} // namespace

BENCHMARK_MAIN();
