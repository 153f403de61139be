// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/player_item.h"

#include <cstdio>

// Gives each item in play a number and a description. Disc tracks use their own number as the key,
// while files hash their path, and the file's key also goes into its object path.
std::uint64_t DiscTrackKey(std::uint8_t track) {
    return track; // a file's key is never this small
}

std::uint64_t FileKey(std::string_view path) {
    std::uint64_t hash = 0xCBF29CE484222325u; // 64-bit FNV-1a
    for (const char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    // The top bit puts file keys at 2^63 or above, clear of the track keys 0 to 255.
    return hash | std::uint64_t(1) << 63;
}

TPlayerItem DescribeDiscTrack(std::uint8_t track, std::int64_t length, std::int64_t discLength) {
    TPlayerItem item;
    item.Id = "/org/chronella/disc/track" + std::to_string(track);
    item.Title = "Track " + std::to_string(track);
    item.TrackNumber = track;
    item.Length = length;
    item.DiscLength = discLength;
    return item;
}

TPlayerItem DescribeFile(const std::string& path, std::int64_t length, const TMediaTags& tags) {
    TPlayerItem item;
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(FileKey(path)));
    item.Id = std::string("/org/chronella/file/f") + key;
    // Without a slash, npos + 1 wraps to 0 and the whole path is the title.
    item.Title = tags.Title.empty() ? path.substr(path.rfind('/') + 1) : tags.Title;
    item.Artist = tags.Artist;
    item.Path = path;
    item.Length = length;
    return item;
}
