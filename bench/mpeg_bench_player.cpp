// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one MPEG file through the decoder library, the way the clock does, and returns when the
// playback has ended: into a WAV file, or to the default audio device.
//   mpeg_bench_player FILE [OUT.wav]
#include "mpegdll/mpegdll.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [OUT.wav]\n", argv[0]);
        return 2;
    }
    MpegBool ended = 0;
    const bool toFile = argc == 3;
    if ((init() & 0xFF) == 0 ||
        Open(argv[1], 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != 0 ||
        SetOutputDevice(toFile ? MPEG_OUTPUT_WAV : MPEG_OUTPUT_DEFAULT, toFile ? argv[2] : "") !=
            0 ||
        Play(0, 0, &ended) != 0) {
        std::fprintf(stderr, "%s: error %d\n", argv[1], LastError());
        return 1;
    }
    // The clock polls about three times a second; a finer poll here only shortens the run.
    while (std::atomic_ref<MpegBool>(ended).load() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(toFile ? 2 : 100));
    }
    Close();
    deinit();
    return 0;
}
