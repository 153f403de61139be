// SPDX-License-Identifier: GPL-3.0-or-later
// Positions and lengths packed into the 32-bit values of the media time formats, and their
// text form in command strings ("03:02:10:00" in TMSF, "125000" in milliseconds).
#pragma once

#include "media/media_device.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

constexpr int CdFramesPerSecond = 75;

constexpr std::uint32_t PackTMSF(unsigned track, unsigned minute, unsigned second, unsigned frame) {
    return track | minute << 8 | second << 16 | frame << 24;
}
// MSF and HMS share the layout: the largest unit in byte 0.
constexpr std::uint32_t PackMSF(unsigned minute, unsigned second, unsigned frame) {
    return minute | second << 8 | frame << 16;
}
constexpr std::uint32_t PackHMS(unsigned hour, unsigned minute, unsigned second) {
    return PackMSF(hour, minute, second);
}
// Byte 0 is the low byte.
constexpr unsigned MediaByte(std::uint32_t value, int index) {
    return value >> (8 * index) & 0xFF;
}

// A count of CD frames as MSF; minutes above 255 are cut to 255.
std::uint32_t MsfFromCdFrames(std::int32_t frames);
// The CD frames an MSF value counts; seconds and frames beyond their range carry over.
constexpr std::int32_t CdFramesFromMsf(std::uint32_t msf) {
    return std::int32_t((MediaByte(msf, 0) * 60 + MediaByte(msf, 1)) * CdFramesPerSecond +
                        MediaByte(msf, 2));
}

// A time as written in a command string: one number, or up to four fields joined by ":".
struct MediaTimeText {
    std::array<std::uint32_t, 4> Fields{};
    int Count = 0;
};

// The packed value, or nothing when the text does not fit the format.
std::optional<std::uint32_t> PackMediaTime(TMPTimeFormats format, const MediaTimeText& text);
std::string FormatMediaTime(TMPTimeFormats format, std::uint32_t value);
