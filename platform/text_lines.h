// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a text file's content into lines, as every text this program reads is split.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text: they end at CR, LF or CR LF; an empty line is a line, a break after the
// last line adds none; a NUL byte ends the text.
std::vector<std::string> SplitTextLines(std::string_view text);
