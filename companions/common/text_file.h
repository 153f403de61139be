// SPDX-License-Identifier: GPL-3.0-or-later
// Whole text files for the companion dialogs: read up to a limit, written atomically beside the
// target (a temporary file synced to disk, then renamed over it), so a failed save leaves the
// old file as it was and nothing half-written behind.
#pragma once

#include "platform/text_lines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileSystem;

// The file's bytes, at most `limit` of them; nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(FileSystem& files, const std::string& name,
                                        std::size_t limit);

// Replaces the file with `content`. False, with the file untouched, when any step fails.
bool WriteTextFileAtomically(FileSystem& files, const std::string& name,
                             const std::string& content);

// The lines joined, each ended by `end`.
std::string JoinTextLines(const std::vector<std::string>& lines, std::string_view end = "\r\n");

// How the text's first line ends: CR LF, LF or CR; `otherwise` for text without a line end.
std::string_view FirstLineEnd(std::string_view text, std::string_view otherwise);
