// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the bytes of a text as characters for drawing. Names on Linux are UTF-8; older files
// may hold single-byte Central European text (code page 1250), and any byte that does not
// belong to a valid UTF-8 sequence is read that way.
#pragma once

#include <cstddef>
#include <string_view>

// The character that starts at `at` in `text`, which must be before its end; moves `at` past it.
// A well-formed UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF) is one
// character; otherwise the byte alone is, as code page 1250 reads it, so every byte is drawn.
char32_t NextCharacter(std::string_view text, std::size_t& at);
