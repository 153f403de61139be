// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's media controls are shown of the item in play (a disc track or a file), and
// how it is told apart from the next one.
#pragma once

#include "media/media_tags.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TPlayerStatus : std::uint8_t { Stopped, Playing, Paused };

struct TPlayerItem {
    std::string Id;               // an object path, the same whenever the same item is in play
    std::string Title;            // UTF-8
    std::string Artist;           // UTF-8; empty when not known
    std::string Path;             // the file; empty for a disc track
    std::int64_t Length = 0;      // microseconds; 0 when not known
    std::uint8_t TrackNumber = 0; // a disc track's number; 0 for a file
    std::int64_t DiscLength = 0;  // microseconds, for a disc track; 0 otherwise

    bool operator==(const TPlayerItem&) const = default;
};

// The item identity the controls watch: the same number for the same item, cheap to compute.
std::uint64_t DiscTrackKey(std::uint8_t track);
std::uint64_t FileKey(std::string_view path);

TPlayerItem DescribeDiscTrack(std::uint8_t track, std::int64_t length, std::int64_t discLength);
// Its title and artist from its tags, else its name without its folder.
TPlayerItem DescribeFile(const std::string& path, std::int64_t length, const TMediaTags& tags);
