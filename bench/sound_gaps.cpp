// SPDX-License-Identifier: GPL-3.0-or-later
// The silences in a recording of a list of continuous tones, each entry a tone of its own
// pitch, for load.sh. A silence between two different tones is the pause between two entries;
// a silence between two stretches of the same tone is a gap in the playing of one entry, an
// underrun. The silence before the first and after the last sound is left out.
//   sound_gaps RAW_FILE [SHORTEST_GAP_MS]
// RAW_FILE holds signed 16-bit little-endian mono samples at 44100 Hz (parec --raw
// --format=s16le --rate=44100 --channels=1).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kQuiet = 4;                // a sample this close to zero is silence
constexpr int kPitchWindow = kRate / 20; // the pitch of a tone is counted over 50 ms

struct Run {
    std::size_t Begin;
    std::size_t End;
};

// The pitch in [begin, end), from the time between its first and last rising zero crossings;
// 0 when there are fewer than two.
double Pitch(const std::vector<std::int16_t>& samples, std::size_t begin, std::size_t end) {
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    }
    return crossings > 1 ? double(crossings - 1) * kRate / double(last - first) : 0;
}

bool SamePitch(double a, double b) {
    return a > 0 && b > 0 && std::abs(a - b) <= 0.1 * std::max(a, b);
}

double Milliseconds(std::size_t samples) {
    return samples * 1000.0 / kRate;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: sound_gaps RAW_FILE [SHORTEST_GAP_MS]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sound_gaps: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
    const std::size_t shortest = std::size_t(kRate * (argc > 2 ? std::atof(argv[2]) : 20) / 1000);

    // The silences at least `shortest` long, in order.
    std::vector<Run> silences;
    for (std::size_t i = 0; i < samples.size();) {
        std::size_t end = i;
        while (end < samples.size() && std::abs(samples[end]) <= kQuiet)
            ++end;
        if (end - i >= shortest)
            silences.push_back({i, end});
        i = std::max(end, i + 1);
    }
    if (!silences.empty() && silences.front().Begin == 0)
        silences.erase(silences.begin());
    if (!silences.empty() && silences.back().End == samples.size())
        silences.pop_back();

    std::size_t silent = 0, pauses = 0, gaps = 0, longestPause = 0, longestGap = 0;
    for (std::size_t n = 0; n < silences.size(); ++n) {
        const Run& s = silences[n];
        silent += s.End - s.Begin;
        // The tones on either side, each within its own stretch of sound.
        const std::size_t soundBefore = n > 0 ? silences[n - 1].End : 0;
        const std::size_t soundAfter =
            n + 1 < silences.size() ? silences[n + 1].Begin : samples.size();
        const double before = Pitch(
            samples, std::max(soundBefore, s.Begin - std::min<std::size_t>(s.Begin, kPitchWindow)),
            s.Begin);
        const double after = Pitch(samples, s.End, std::min(soundAfter, s.End + kPitchWindow));
        if (SamePitch(before, after)) {
            ++gaps;
            longestGap = std::max(longestGap, s.End - s.Begin);
            std::printf("gap of %.0f ms at %.3f s in a tone of %.0f Hz\n",
                        Milliseconds(s.End - s.Begin), Milliseconds(s.Begin) / 1000, before);
        } else {
            ++pauses;
            longestPause = std::max(longestPause, s.End - s.Begin);
        }
    }
    // Sound: everything from the first sound to the last but the silences between.
    std::size_t first = 0, last = samples.size();
    while (first < last && std::abs(samples[first]) <= kQuiet)
        ++first;
    while (last > first && std::abs(samples[last - 1]) <= kQuiet)
        --last;
    std::printf("sound heard: %.1f s\n", Milliseconds(last - first - silent) / 1000);
    std::printf("pauses between entries: %zu, longest %.0f ms\n", pauses,
                Milliseconds(longestPause));
    std::printf("gaps inside a tone: %zu, longest %.0f ms\n", gaps, Milliseconds(longestGap));
}
