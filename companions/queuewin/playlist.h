// SPDX-License-Identifier: GPL-3.0-or-later
// The list the playlist editor edits: file paths in play order, kept as the bytes they are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FileSystem;

// Whether the media player plays a file of this name: its extension (everything after the first
// "." of the name), in any case, is one of MP3, MP2, WAV, MID, AVI, MPG, MPEG, DAT or CDA.
bool IsPlayableFile(const std::string& path);

class Playlist {
public:
    const std::vector<std::string>& Entries() const { return entries_; }
    // The order the user dragged the entries into.
    void SetEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }

    void Add(const std::string& path) { entries_.push_back(path); }
    // The playable files in the folder and its subfolders, in name order; unreadable parts are
    // passed over. Returns how many were added.
    std::size_t AddFolder(const std::string& folder);
    // Removes the entries at these positions (in any order; positions past the end are ignored).
    void Remove(std::vector<std::size_t> positions);
    // Moves the entries at these positions one place towards the start (`up`) or the end, each
    // past its neighbour; an entry that is already at that end, or stands against one that
    // stays, stays too. Returns the entries' new positions, in order (positions past the end
    // are dropped).
    std::vector<std::size_t> Move(std::vector<std::size_t> positions, bool up);
    // By path, byte for byte.
    void Sort();

    // "playlist.tmp": one path a line, lines ended by CR LF. Loading a file that cannot be read
    // leaves the list as it was and gives false; saving gives false with the file untouched.
    bool Load(FileSystem& files, const std::string& name);
    bool Save(FileSystem& files, const std::string& name) const;
    // An M3U list: empty lines and "#" lines are skipped, relative paths are taken from the
    // list's folder. Saved as absolute paths, CR LF, without a header, so the clock's own list
    // reader plays it as it stands.
    bool LoadM3u(FileSystem& files, const std::string& name);
    bool SaveM3u(FileSystem& files, const std::string& name) const;

private:
    std::vector<std::string> entries_;
};
