// SPDX-License-Identifier: GPL-3.0-or-later
// The title and artist a media file names for itself: the ID3 tags of an MP3 or MP2 file (2.2,
// 2.3 and 2.4 at its start, 1 at its end) and the INFO list of a wave file. Only the tag's own
// bytes are read, a bounded amount, so a damaged or hostile file costs no more than a small one.
#pragma once

#include <string>

struct TMediaTags {
    std::string Title;  // UTF-8; empty when the file names none
    std::string Artist; // UTF-8; empty when the file names none
};

// Tags of the file at `path`; empty ones for a file without them or that cannot be read.
TMediaTags ReadMediaTags(const std::string& path);
