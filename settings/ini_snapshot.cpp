// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_snapshot.h"

#include <algorithm>
#include <functional>

namespace {

// The line that starts at pos in text whose lines each end with "\n"; pos moves past it.
std::string_view NextLine(const std::string& text, std::size_t& pos) {
    // pos must be the start of a line inside text; the "\n" ending each line means the search
    // always succeeds.
    const std::size_t end = text.find('\n', pos);
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    return line;
}

} // namespace

IniSnapshot::IniSnapshot(FileSystem& files, const std::string& name) : name_(name) {
    const std::unique_ptr<ReadableFile> file = files.OpenRead(name);
    if (!file) {
        return;
    }
    opened_ = true;
    LineReader in(*file);
    std::string line;
    while (in.Next(line)) {
        lines_.append(line).push_back('\n');
    }
    // Indexing waits until lines_ is complete, since an append could move the text and leave the
    // views dangling.
    for (std::size_t pos = 0; pos < lines_.size();) {
        const std::string_view header = NextLine(lines_, pos);
        // The length check keeps a lone "[" or "]" from making size() - 2 wrap around.
        if (header.size() >= 2 && header.front() == '[' && header.back() == ']') {
            // pos is already past the header here, and try_emplace leaves the first of repeated
            // headers in place.
            bodies_.try_emplace(header.substr(1, header.size() - 2), pos);
        }
    }
}

std::optional<EntryLine> IniSnapshot::Find(std::string_view section, std::string_view key) {
    const auto body = bodies_.find(section);
    if (body == bodies_.end()) {
        return std::nullopt;
    }
    const std::hash<std::string_view> hash;
    // Keyed by the view into lines_, not by `section`, whose text may be gone after the call.
    const auto [indexed, added] = sections_.try_emplace(body->first);
    Section& lines = indexed->second;
    if (added) {
        for (std::size_t pos = body->second; pos < lines_.size();) {
            const std::size_t start = pos;
            const std::string_view line = NextLine(lines_, pos);
            if (EndsSection(line)) {
                break;
            }
            lines.push_back({hash(SplitEntry(line).Key), start});
        }
        std::sort(lines.begin(), lines.end());
    }
    const std::size_t wanted = hash(key);
    // Start 0 sorts before any other line of the same hash, so the search lands on the earliest
    // one.
    for (auto it = std::lower_bound(lines.begin(), lines.end(), KeyLine{wanted, 0});
         it != lines.end() && it->Hash == wanted; ++it) {
        std::size_t pos = it->Start;
        const EntryLine entry = SplitEntry(NextLine(lines_, pos));
        // Different keys can share a hash, so the key itself decides.
        if (entry.Key == key) {
            return entry;
        }
    }
    return std::nullopt;
}
