// SPDX-License-Identifier: GPL-3.0-or-later
// How the values of "clock.ini" are read: numbers, switches and words from fixed lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Optional leading blanks, an optional sign and decimal digits, or "$" and hexadecimal digits,
// with nothing after them and within 32 bits. Hexadecimal numbers give the 32-bit pattern
// ("$FFFFFFFF" is -1). Anything else, "?" and the empty value included, is not a number.
std::optional<std::int32_t> SettingNumber(std::string_view value);

// The code of `value` in a list of words, matched exactly; nothing when it is not listed.
template <std::size_t N>
std::optional<std::uint8_t> SettingWord(std::string_view value,
                                        const std::string_view (&words)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == words[i])
            return std::uint8_t(i);
    return std::nullopt;
}

// The words of the display modes and the MP3 decoder's priority, each at its code.
inline constexpr std::string_view kCDDisplayWords[] = {"TrackPosition", "TrackElapsed",
                                                       "CDPosition", "CDElapsed"};
inline constexpr std::string_view kAudioDisplayWords[] = {"TrackPosition", "TrackElapsed"};
inline constexpr std::string_view kVideoDisplayWords[] = {"TrackPosition", "TrackElapsed",
                                                          "Frames"};
inline constexpr std::string_view kPriorityWords[] = {
    "Idle", "Lowest", "BelowNormal", "Normal", "AboveNormal", "Highest", "TimeCritical"};
