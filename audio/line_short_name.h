// SPDX-License-Identifier: GPL-3.0-or-later
// The short name of a mixer line: what the volume bar and its menu show when the full name is
// too long for the bar's frame.
#pragma once

#include <string>
#include <string_view>

// At most this many characters fit the bar's frame beside its knob.
inline constexpr std::size_t ShortNameCharacters = 10;

// `name` itself when it has at most ShortNameCharacters characters (UTF-8). Otherwise its words
// are abbreviated, longest first, to their first letter and the consonants after it ("Speaker"
// to "Spkr"), short words and words of capitals and digits ("Mic", "IEC958") kept; if that is
// not enough the spaces go, and then the end is cut. A trailing index (" 2") is always kept.
std::string LineShortName(std::string_view name);
