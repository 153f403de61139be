// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_time.h"

#include <algorithm>
#include <cstdio>

// A negative count is taken as 0. For example 4583 frames are 61 seconds and 8 frames, packed as
// 1:01:08.
std::uint32_t MsfFromCdFrames(std::int32_t frames) {
    frames = std::max(frames, 0);
    const auto seconds = unsigned(frames / CdFramesPerSecond);
    return PackMSF(std::min(seconds / 60, 255u), seconds % 60,
                   unsigned(frames % CdFramesPerSecond));
}

namespace {

// Fields in the packed layouts, largest unit first.
int LayoutFields(TMPTimeFormats format) {
    switch (format) {
    case tfTMSF:
        return 4;
    case tfMSF:
    case tfHMS:
        return 3;
    case tfMilliseconds:
    case tfFrames:
        break;
    }
    return 0;
}

} // namespace

std::optional<std::uint32_t> PackMediaTime(TMPTimeFormats format, const MediaTimeText& text) {
    const int fields = LayoutFields(format);
    // A format without packed fields takes exactly one number, hence the 1. Fewer fields than the
    // format has are accepted, and the missing ones stay 0.
    if (text.Count < 1 || text.Count > std::max(fields, 1)) {
        return std::nullopt;
    }
    if (fields == 0) {
        return text.Fields[0];
    }
    std::uint32_t value = 0;
    for (int i = 0; i < text.Count; ++i) {
        // A larger number would spill into the next field's byte.
        if (text.Fields[i] > 255) {
            return std::nullopt;
        }
        // The first field goes to the low byte: "03:02" in TMSF gives 3 + 2 * 256 = 515.
        value |= text.Fields[i] << (8 * i);
    }
    return value;
}

std::string FormatMediaTime(TMPTimeFormats format, std::uint32_t value) {
    const int fields = LayoutFields(format);
    if (fields == 0) {
        return std::to_string(value);
    }
    std::string text;
    for (int i = 0; i < fields; ++i) {
        // Room for a byte's three digits, at most "255", and the NUL.
        char field[4];
        std::snprintf(field, sizeof field, "%02u", MediaByte(value, i));
        text += i == 0 ? "" : ":";
        text += field;
    }
    return text;
}
