// SPDX-License-Identifier: GPL-3.0-or-later
// One reading of a settings file, kept for the length of a load of many settings: it answers a
// read of any entry as a scan of the file would, from an index of each section asked for, so a
// load costs one pass over the file however many keys it reads.
#pragma once

#include "settings/ini_format.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FileSystem;

class IniSnapshot {
public:
    // Reads the whole file at once.
    IniSnapshot(FileSystem& files, const std::string& name);
    IniSnapshot(const IniSnapshot&) = delete;
    IniSnapshot& operator=(const IniSnapshot&) = delete;

    const std::string& Name() const { return name_; }
    // False when the file could not be opened; nothing is found then.
    bool Opened() const { return opened_; }

    // The first entry of key in the body of the first section of that name.
    std::optional<EntryLine> Find(std::string_view section, std::string_view key);

private:
    // A section's entry lines by the hash of their keys, and in the order of the file among
    // equal hashes, so the first of equal keys is met first. Compact, as a section may hold
    // millions of lines.
    struct KeyLine {
        std::size_t Hash;
        std::size_t Start; // of the line in lines_
        auto operator<=>(const KeyLine&) const = default;
    };
    using Section = std::vector<KeyLine>;

    const std::string name_;
    bool opened_ = false;
    std::string lines_; // the file's lines, each ended by "\n" alone; views below point into it
    std::unordered_map<std::string_view, std::size_t> bodies_; // first header -> start of body
    std::unordered_map<std::string_view, Section> sections_;   // indexed when first asked for
};
