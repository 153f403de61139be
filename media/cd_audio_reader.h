// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a disc's audio sectors for playback: straight from a disc image, or through
// cdio-paranoia from a drive, which corrects jitter and retries scratched sectors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

constexpr int CdSectorBytes = 2352; // one CD frame: 588 stereo samples of 16 bits, little-endian

// One reader serves one play, on the thread that feeds the sound output.
class CdAudioReader {
public:
    virtual ~CdAudioReader() = default;
    // Reads up to `count` sectors from `frame` on into `out` (count * CdSectorBytes bytes);
    // returns how many were read before the first that cannot be.
    virtual int Read(std::int32_t frame, int count, std::uint8_t* out) = 0;
};

// Replaces libcdio's log handler, which writes to stderr and ends the process on an error, with
// one that keeps quiet (the program keeps no log). Called before any other use of libcdio.
void SilenceCdLibrary();

// The image's BIN as libcdio finds it from the CUE; null when it cannot be opened.
std::unique_ptr<CdAudioReader> OpenCdImageReader(const std::string& cuePath);
// The drive at the device path (or any source libcdio opens) through cdio-paranoia; null when
// it cannot read audio.
std::unique_ptr<CdAudioReader> OpenCdParanoiaReader(const std::string& source);
