// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/queuewin/playlist.h"

#include "companions/common/text_file.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// Larger lists than this are not read further.
constexpr std::size_t kListLimit = 16 * 1024 * 1024;

std::string Extension(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    const std::size_t dot = name.find('.');
    std::string extension(dot == std::string_view::npos ? std::string_view()
                                                        : name.substr(dot + 1));
    // Folds ASCII letters only, independent of the locale; other bytes pass unchanged.
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return extension;
}

// "/music/a.m3u" gives "/music", "/a.m3u" gives "/", and a bare "a.m3u" gives an empty string.
std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// Judges by the name alone, without touching the disk.
bool IsPlayableFile(const std::string& path) {
    static const char* const kExtensions[] = {"MP3", "MP2",  "WAV", "MID", "AVI",
                                              "MPG", "MPEG", "DAT", "CDA"};
    const std::string extension = Extension(path);
    return std::ranges::any_of(kExtensions, [&](const char* e) { return extension == e; });
}

std::size_t Playlist::AddFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    // A folder that cannot be opened yields no entries, and a failing step ends the walk but keeps
    // what was found. Links to directories are not followed.
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && IsPlayableFile(it->path().string()))
            found.push_back(it->path().string());
    }
    // Directory order is unspecified, so the new files are sorted by bytes; entries already in the
    // list keep their places.
    std::ranges::sort(found);
    entries_.insert(entries_.end(), found.begin(), found.end());
    return found.size();
}

void Playlist::Remove(std::vector<std::size_t> positions) {
    // Erasing from the back keeps the remaining positions valid. Duplicates must go first, or {1,
    // 1} would also erase the entry after position 1.
    std::ranges::sort(positions, std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (std::size_t position : positions)
        if (position < entries_.size())
            entries_.erase(entries_.begin() + std::ptrdiff_t(position));
}

std::vector<std::size_t> Playlist::Move(std::vector<std::size_t> positions, bool up) {
    // On an empty list this removes all positions, so the wrapped value of last below is never
    // used.
    std::erase_if(positions, [&](std::size_t p) { return p >= entries_.size(); });
    std::ranges::sort(positions);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // Counted from the end the entries move towards, a move down is a move up.
    const std::size_t last = entries_.size() - 1;
    const auto at = [&](std::size_t p) { return up ? p : last - p; };
    if (!up)
        std::ranges::reverse(positions);
    std::size_t stays = 0; // the first place from that end not held by an entry that stays
    // For A B C D moved up at {0, 2}, A is already at the edge and stays, C swaps with B, and the
    // result is {0, 1}. Distinct positions taken in this order keep from at or above stays, so
    // from - 1 cannot wrap.
    for (std::size_t& p : positions) {
        const std::size_t from = at(p);
        if (from == stays) {
            ++stays;
            continue;
        }
        std::swap(entries_[p], entries_[at(from - 1)]);
        p = at(from - 1);
        stays = from;
    }
    std::ranges::sort(positions);
    return positions;
}

void Playlist::Sort() {
    // Orders by bytes, so capitals come before small letters.
    std::ranges::sort(entries_);
}

bool Playlist::Load(FileSystem& files, const std::string& name) {
    const std::optional<std::string> text = ReadTextFile(files, name, kListLimit);
    if (!text)
        return false;
    // Replaced only after a successful read, so a failure leaves the list as it was.
    entries_ = SplitTextLines(*text);
    return true;
}

bool Playlist::Save(FileSystem& files, const std::string& name) const {
    return WriteTextFileAtomically(files, name, JoinTextLines(entries_));
}

bool Playlist::LoadM3u(FileSystem& files, const std::string& name) {
    const std::optional<std::string> text = ReadTextFile(files, name, kListLimit);
    if (!text)
        return false;
    const std::string folder = Folder(name);
    std::vector<std::string> entries;
    for (std::string& line : SplitTextLines(*text)) {
        // The empty test must come first, as front() needs a character.
        if (line.empty() || line.front() == '#')
            continue;
        // In "/music/set.m3u" the line "a/b.mp3" becomes "/music/a/b.mp3"; a list name without a
        // folder leaves its lines relative.
        if (line.front() == '/' || folder.empty())
            entries.push_back(std::move(line));
        else
            entries.push_back(folder == "/" ? "/" + line : folder + "/" + line);
    }
    entries_ = std::move(entries);
    return true;
}

bool Playlist::SaveM3u(FileSystem& files, const std::string& name) const {
    std::error_code error;
    // Relative entries are resolved against the working directory, not the list's folder. If it
    // cannot be determined, they are written as they are.
    const std::filesystem::path here = std::filesystem::current_path(error);
    std::vector<std::string> lines;
    for (const std::string& entry : entries_)
        lines.push_back(entry.empty() || entry.front() == '/' || error ? entry
                                                                       : (here / entry).string());
    return WriteTextFileAtomically(files, name, JoinTextLines(lines));
}
