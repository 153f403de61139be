// SPDX-License-Identifier: GPL-3.0-or-later
// Audio helpers of the MPEG tests: a file decoded by libmpg123 directly as the reference, WAV
// files read back, fixtures, and waiting for the player's thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mpg123.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct PcmAudio {
    long rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
};

inline std::string FixturePath(const std::string& name) {
    return std::string(MPEG_FIXTURES_DIR) + "/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every frame of the file as 16-bit samples, decoded with libmpg123's defaults.
inline PcmAudio DecodeReference(const std::string& path) {
    PcmAudio audio;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    int encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &audio.rate, &audio.channels, &encoding) != MPG123_OK) {
        mpg123_delete(handle);
        throw std::runtime_error("cannot decode " + path);
    }
    std::vector<unsigned char> buffer(16384);
    std::size_t done = 0;
    int result = MPG123_OK;
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
        result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        const std::size_t offset = audio.samples.size();
        audio.samples.resize(offset + done / 2);
        std::memcpy(audio.samples.data() + offset, buffer.data(), done);
    }
    mpg123_delete(handle);
    return audio;
}

// The samples of a 16-bit PCM WAV file; empty when the file is not one.
inline PcmAudio ReadWav(const std::string& path) {
    PcmAudio audio;
    const std::string bytes = ReadBytes(path);
    const auto u16 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1]))
                                                            << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return audio;
    }
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            audio.channels = int(u16(body + 2));
            audio.rate = long(u32(body + 4));
        } else if (id == "data") {
            const std::size_t length = std::min(size, bytes.size() - body);
            audio.samples.resize(length / 2);
            std::memcpy(audio.samples.data(), bytes.data() + body, audio.samples.size() * 2);
            break;
        }
        at = body + size + (size & 1);
    }
    return audio;
}

// Polls until the condition holds; false after ten seconds, so a hang fails instead of blocking.
inline bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A fresh folder for the output files of one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/mpeg_test_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
