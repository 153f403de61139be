// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one mixer change event with the "MixerLock" list full (31 entries over a mixer of
// "MASTER" and 20 lines), against the in-memory mixer, and the mixer calls it makes. The
// reference is the same event without locks, which only repaints the bar; "x_reference" is the
// ratio of the two, measured in the same run.
#include "tests/clock_services.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

// What the ALSA mixer asks of ALSA for a stereo line with a switch: a read gets both channels
// and the switch; a write gets and sets the channels and the switch.
constexpr int kAlsaCallsPerRead = 3;
constexpr int kAlsaCallsPerWrite = 5;

struct LockedMixer {
    explicit LockedMixer(int locks) {
        std::vector<FakeMixer::Line> lines;
        for (int i = 0; i < 20; ++i)
            lines.push_back({"Line " + std::to_string(i), "", 21845, 21845, 0});
        services.mixer = FakeMixer::WithVolumeControl(21845, lines);
        app.VolumeBar().BuildVolumeMenu();
        for (int i = 0; i < locks; ++i)
            app.VolumeBar().AddMixerLock(
                app.VolumeBar().PopupMenu2().Items()[std::size_t(i % 21)]->Caption, 5);
    }
    // Moves every line off its locked level, as if another program had changed them all.
    void Displace() {
        auto& destination = services.mixer.Destinations[0];
        destination.Master.Left = destination.Master.Right = 0;
        for (auto& line : destination.Lines)
            line.Left = line.Right = 0;
    }
    void Change(bool displace) {
        if (displace)
            Displace();
        app.VolumeBar().MixerControlChange();
        services.mixer.Calls.clear();
    }

    ClockServicesFixture services;
    TClock app{services.Services()};
};

double NanosecondsPerChange(LockedMixer& mixer, bool displace) {
    constexpr int kCalls = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        mixer.Change(displace);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           kCalls;
}

void MixerChange(benchmark::State& state, int locks, bool displace) {
    LockedMixer mixer(locks);
    for (auto _ : state) {
        mixer.Change(displace);
        benchmark::DoNotOptimize(mixer.app.VolumeBar().Surface().TakeDrawnArea());
    }

    if (displace)
        mixer.Displace();
    mixer.app.VolumeBar().MixerControlChange();
    const FakeMixer& fake = mixer.services.mixer;
    state.counters["reads"] = fake.Count("read");
    state.counters["writes"] = fake.Count("write");
    state.counters["alsa_calls"] =
        kAlsaCallsPerRead * fake.Count("read") + kAlsaCallsPerWrite * fake.Count("write");

    LockedMixer reference(0);
    state.counters["x_reference"] =
        NanosecondsPerChange(mixer, displace) / NanosecondsPerChange(reference, false);
}

void BM_MixerChangeWithoutLocks(benchmark::State& state) {
    MixerChange(state, 0, false);
}
void BM_MixerChangeWith31LocksHeld(benchmark::State& state) {
    MixerChange(state, 31, false);
}
void BM_MixerChangeWith31LocksDisplaced(benchmark::State& state) {
    MixerChange(state, 31, true);
}
BENCHMARK(BM_MixerChangeWithoutLocks);
BENCHMARK(BM_MixerChangeWith31LocksHeld);
BENCHMARK(BM_MixerChangeWith31LocksDisplaced);

} // namespace

BENCHMARK_MAIN();
