// SPDX-License-Identifier: GPL-3.0-or-later
// MP3 and MP2 through the decoder library's stream entries: the first byte chooses how the
// stream behaves (bit 0: it cannot seek; bit 1: its size is unknown; bit 2: seek to the middle
// before playing; bit 3: play only from 1/4 to 3/4 of the length), the rest is the stream. What
// opens is played into a WAV file to its end; positions must stay within the length.
#include "fuzz/check.h"
#include "fuzz/temp_folder.h"
#include "mpegdll/mpegdll.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Stream {
    const std::uint8_t* Data;
    std::size_t Size;
    bool Nonseekable;
    bool SizeKnown;
    std::size_t Position = 0;

    static Stream& Of(void* user) { return *static_cast<Stream*>(user); }
    static void OnOpen(void* user, MpegBool* nonseekable, void** context) {
        *nonseekable = Of(user).Nonseekable;
        *context = user;
    }
    static void OnClose(void*, void*) {}
    static void OnRestart(void* user, void*, MpegBool* res) {
        Of(user).Position = 0;
        *res = 1;
    }
    static void OnRead(void* user, void*, void* buffer, int32_t toRead, int32_t* read,
                       MpegBool* res) {
        Stream& s = Of(user);
        const std::size_t n = std::min(std::size_t(std::max(toRead, 0)), s.Size - s.Position);
        std::memcpy(buffer, s.Data + s.Position, n);
        s.Position += n;
        *read = int32_t(n);
        *res = 1;
    }
    static void OnSeek(void* user, void*, int32_t numbytes, int32_t moveMethod, int32_t* res) {
        Stream& s = Of(user);
        const long base = moveMethod == 0 ? 0 : moveMethod == 1 ? long(s.Position) : long(s.Size);
        const long target = base + numbytes;
        if (target < 0 || target > long(s.Size)) {
            *res = -1;
            return;
        }
        s.Position = std::size_t(target);
        *res = int32_t(target);
    }
    static void OnGetSize(void* user, void*, int32_t* res) {
        *res = Of(user).SizeKnown ? int32_t(Of(user).Size) : -1;
    }
};

// The library, ready from the first input to the end of the run, and its WAV output.
struct Library {
    Library() { FUZZ_CHECK((init() & 0xFF) != 0); }
    ~Library() { deinit(); }
    TempFolder Folder{"mpeg_fuzz"};
    std::string Wav = Folder.Path + "/out.wav";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const Library library;
    const std::uint8_t flags = data[0];
    Stream stream{data + 1, size - 1, (flags & 1) != 0, (flags & 2) == 0};
    if (Open(nullptr, 1, Stream::OnOpen, Stream::OnClose, Stream::OnRestart, Stream::OnRead,
             Stream::OnSeek, Stream::OnGetSize, &stream) != 0) {
        FUZZ_CHECK(GetPlayerMode() == MPEG_MODE_NONE);
        return 0;
    }
    FUZZ_CHECK(GetPlayerMode() == MPEG_MODE_OPEN);
    FUZZ_CHECK(GetLayer() >= 1 && GetLayer() <= 3 && GetFrequency() > 0);
    const std::int32_t length = GetLength();
    FUZZ_CHECK(length >= 0);
    if (flags & 4)
        Seek(length / 2);
    const bool part = (flags & 8) != 0;
    FUZZ_CHECK(SetOutputDevice(MPEG_OUTPUT_WAV, library.Wav.c_str()) == 0);
    MpegBool ended = 0;
    // An estimated length may be days long: three quarters of it in 64 bits.
    const auto threeQuarters = static_cast<std::int32_t>(std::int64_t{length} * 3 / 4);
    if (Play(part ? length / 4 : 0, part ? threeQuarters : 0, &ended) == 0) {
        while (std::atomic_ref<MpegBool>(ended).load() == 0) {
            FUZZ_CHECK(GetCurrentPos() >= 0 && GetCurrentPos() <= GetLength());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        FUZZ_CHECK(GetPlayerMode() == MPEG_MODE_ENDED);
    }
    FUZZ_CHECK(Close() == 0 && GetPlayerMode() == MPEG_MODE_NONE);
    return 0;
}
