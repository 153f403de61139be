// SPDX-License-Identifier: GPL-3.0-or-later
// The text of "playlist.tmp" and of list files: one file path a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads the entries of a list file, one a line (SplitTextLines). False, with errno telling why,
// when it cannot be read.
bool ReadPlaylistFile(const std::string& path, std::vector<std::string>& entries);

// The entries of a list file as paths to play: blank lines and lines starting with "#" (the
// extended header and comments) are skipped, absolute paths stand as they are, and the others
// are taken relative to the list file's folder.
std::vector<std::string> ListFileEntries(std::string_view listPath,
                                         const std::vector<std::string>& lines);
