// SPDX-License-Identifier: GPL-3.0-or-later
// What a whole-program test reads back of the running clock: the captions of its labels and the
// time on its secondary display from the window's pixels, and the tone of what it played.
#pragma once

#include "display/label.h"
#include "tests/face_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include <QImage>

namespace program_readback {

constexpr TColor kBlack = 0x000000;
constexpr TColor kSilver = 0xC0C0C0;

// The label's pixels as '#' for text and '.' for anything else, row after row.
inline std::string LabelMap(const std::function<bool(int, int)>& text) {
    std::string map;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 81; ++x)
            map += text(x, y) ? '#' : '.';
        map += '\n';
    }
    return map;
}

// What a label of the clock's default colours shows for this caption.
inline std::string CaptionMap(const std::string& caption) {
    TLabel label(84, 11, {.Name = "Small Fonts", .Height = 9, .Color = kBlack}, kSilver);
    label.SetCaption(caption);
    return LabelMap([&](int x, int y) { return label.Surface.Pixel(x, y) == kBlack; });
}

// The label whose top-left corner is at `at` in the window.
inline std::string WindowLabelMap(const QImage& window, QPoint at) {
    return LabelMap([&](int x, int y) { return window.pixel(at + QPoint(x, y)) == qRgb(0, 0, 0); });
}

// The secondary display's three pairs of digits (hours, minutes and seconds, or minutes, seconds
// and hundredths); empty when a digit does not read.
inline std::optional<std::array<int, 3>> SecondaryDisplayPairs(const QImage& window) {
    const auto lit = [&](int x, int y) { return window.pixel(x, y) == qRgb(0, 0, 0); };
    const int origins[] = {1, 11, 24, 34, 47, 57};
    std::array<int, 3> pairs{};
    for (int i = 0; i < 6; ++i) {
        const int digit = face_reader::Digit(lit, 88 + origins[i], 32 + 4, face_reader::kSmall);
        if (digit < 0)
            return std::nullopt;
        pairs[std::size_t(i / 2)] = pairs[std::size_t(i / 2)] * 10 + digit;
    }
    return pairs;
}

// Seconds shown by the secondary display in its hours, minutes and seconds layout; -1 when a
// digit does not read.
inline int SecondaryDisplaySeconds(const QImage& window) {
    const auto pairs = SecondaryDisplayPairs(window);
    return pairs ? (*pairs)[0] * 3600 + (*pairs)[1] * 60 + (*pairs)[2] : -1;
}

// The share of the left channel's energy at this frequency: about 1 for a pure tone of it.
inline double ToneShare(const std::string& sound, double hertz) {
    const std::size_t count = sound.size() / 4;
    const double step = 2 * std::numbers::pi * hertz / 44100.0;
    double re = 0, im = 0, energy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto low = std::uint8_t(sound[4 * i]);
        const double sample =
            std::int16_t(std::uint16_t(low | std::uint8_t(sound[4 * i + 1]) << 8));
        re += sample * std::cos(step * double(i));
        im += sample * std::sin(step * double(i));
        energy += sample * sample;
    }
    return energy == 0 ? 0 : 2 * (re * re + im * im) / (double(count) * energy);
}

// The window's two labels, at their places.
inline const QPoint kModeLabel(5, 33);
inline const QPoint kTrackLabel(5, 43);

} // namespace program_readback
