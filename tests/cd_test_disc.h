// SPDX-License-Identifier: GPL-3.0-or-later
// CUE/BIN disc images written by the tests, with tracks whose sound tells them apart: audio
// tracks hold a tone of their own (sine on the left, cosine on the right, so no sample pair
// is ever silent), data tracks hold mode 1 sectors.
#pragma once

#include "media/cd_audio_reader.h"
#include "media/media_time.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

struct CdTestTrack {
    int Frames;
    int Hertz; // 0 for a data track
};

// Writes the image to `cue` and the BIN beside it; returns the BIN's bytes.
inline std::string WriteCdImage(const std::filesystem::path& cue,
                                const std::vector<CdTestTrack>& tracks) {
    std::string bin;
    std::string text = "FILE \"" + cue.stem().string() + ".bin\" BINARY\r\n";
    int start = 0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const unsigned msf = MsfFromCdFrames(start);
        char line[80];
        std::snprintf(line, sizeof line, "  TRACK %02zu %s\r\n    INDEX 01 %02u:%02u:%02u\r\n",
                      t + 1, tracks[t].Hertz != 0 ? "AUDIO" : "MODE1/2352", MediaByte(msf, 0),
                      MediaByte(msf, 1), MediaByte(msf, 2));
        text += line;
        if (tracks[t].Hertz == 0) {
            // Each sector: the sync pattern, an address left empty, mode 1, and its data.
            const std::string sector = std::string(1, '\0') + std::string(10, '\xff') +
                                       std::string(4, '\0') + '\x01' +
                                       std::string(CdSectorBytes - 16, '\x5a');
            for (int f = 0; f < tracks[t].Frames; ++f) {
                bin += sector;
            }
        }
        for (int i = 0; tracks[t].Hertz != 0 && i < tracks[t].Frames * CdSectorBytes / 4; ++i) {
            const double phase = 2 * std::numbers::pi * tracks[t].Hertz * i / 44100.0;
            const auto left = std::int16_t(std::lround(8000 * std::sin(phase)));
            const auto right = std::int16_t(std::lround(8000 * std::cos(phase)));
            const char bytes[4] = {char(left & 0xFF), char(left >> 8), char(right & 0xFF),
                                   char(right >> 8)};
            bin.append(bytes, 4);
        }
        start += tracks[t].Frames;
    }
    std::ofstream(std::filesystem::path(cue).replace_extension(".bin"), std::ios::binary) << bin;
    std::ofstream(cue, std::ios::binary) << text;
    return bin;
}

// The bytes of frames [from, to) of a BIN.
inline std::string CdFrames(const std::string& bin, int from, int to) {
    return bin.substr(std::size_t(from) * CdSectorBytes, std::size_t(to - from) * CdSectorBytes);
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
