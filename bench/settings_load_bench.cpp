// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one settings load from a huge "clock.ini" (16 MiB), in the shapes that made a load
// slow when every key was read by scanning the file: one endless line, a "MixerLock" section of
// 1000 keys after junk, and a file of short junk lines. The references, measured in the same
// run, are a load from an empty file ("x_empty") and reading the file into memory
// ("x_plain_read"); a load should cost a small multiple of the plain read.
#include "tests/clock_services.h"
#include "tests/working_folder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t kSize = 16 << 20;

// Usual settings at both ends of the file, so the load has its usual keys to find.
const char* const kHead = "[Colors]\r\nBackground=12632256\r\nNumbers=0\r\n\r\n"
                          "[System]\r\nTaskSpeed=300\r\nStayOnTop=True\r\n\r\n";
const char* const kTail = "\r\n[Common]\r\nAlarm=7,30\r\nTimer=0,5\r\n";

std::string OneLongLine() {
    return kHead + std::string("[Junk]\r\nLine=") + std::string(kSize, 'x') + kTail;
}

// Keys 0 to 999 come after the junk and name no mixer line, so the load looks for all of them
// past the junk.
std::string MixerLockAfterJunk() {
    std::string text = kHead + std::string("[MixerLock]\r\nNum=1000\r\n");
    while (text.size() < kSize)
        text += "Padding" + std::to_string(text.size()) + "=junk,junk\r\n";
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i) + "=No such line,15\r\n";
    return text + kTail;
}

std::string ShortJunkLines() {
    std::string text = kHead;
    while (text.size() < kSize)
        text += "junk line " + std::to_string(text.size()) + "\r\n";
    return text + kTail;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t PlainRead() {
    std::ifstream in("clock.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}).size();
}

void Load(benchmark::State& state, const std::function<std::string()>& content) {
    WorkingFolder folder;
    ClockServicesFixture services;
    TClock app(services.Services());
    folder.Write("clock.ini", "");
    const double empty = Seconds([&] { app.LoadSettings(); });
    folder.Write("clock.ini", content());

    for (auto _ : state)
        app.LoadSettings();

    const double load = Seconds([&] { app.LoadSettings(); });
    state.counters["x_empty"] = load / empty;
    state.counters["x_plain_read"] = load / Seconds([] { benchmark::DoNotOptimize(PlainRead()); });
}

void BM_LoadOneLongLine(benchmark::State& state) {
    Load(state, OneLongLine);
}
void BM_LoadMixerLockAfterJunk(benchmark::State& state) {
    Load(state, MixerLockAfterJunk);
}
void BM_LoadShortJunkLines(benchmark::State& state) {
    Load(state, ShortJunkLines);
}
BENCHMARK(BM_LoadOneLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMixerLockAfterJunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShortJunkLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
