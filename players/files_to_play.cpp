// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/files_to_play.h"

#include "platform/file_forwarding.h"
#include "platform/file_readable.h"
#include "players/playlist_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// A drive's track file ("Track03.cda") names a track of the disc, not a file to read.
bool IsTrackFile(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot != 4)
        return false;
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == "cda";
}

std::string CannotRead(const std::string& path, const std::string& reason) {
    return "cannot read " + path + ": " + reason;
}

} // namespace

std::string MacroFileError(std::string_view macro) {
    // "CMD ARGUMENT", the argument from the fifth character to the end of the first line.
    const std::string_view command = macro.substr(0, 3);
    if ((command != "mmd" && command != "m3u") || macro.size() < 5)
        return {};
    const std::string_view rest = macro.substr(4);
    const std::string path(rest.substr(0, rest.find_first_of("\r\n")));
    if (path.empty() || IsTrackFile(path))
        return {};
    const std::string reason = WhyUnreadable(path);
    return reason.empty() ? reason : CannotRead(path, reason);
}

TFilesToPlay::TFilesToPlay(const std::vector<std::string>& files, std::string_view currentFolder) {
    std::vector<std::string> macros;
    for (const std::string& file : files) {
        macros.push_back(FileForwardingMacro(file, currentFolder));
        const std::string path = macros.back().substr(4);
        if (IsTrackFile(path))
            continue;
        if (const std::string reason = WhyUnreadable(path); !reason.empty())
            errors_.push_back(CannotRead(path, reason));
    }
    if (!errors_.empty() || macros.empty())
        return;
    if (macros.size() == 1) {
        macro_ = macros.front();
        return;
    }

    // Several files: one list of absolute paths, with each list file's entries in its place.
    std::string list;
    for (const std::string& macro : macros) {
        const std::string path = macro.substr(4);
        std::vector<std::string> entries{path};
        if (macro.starts_with("m3u")) {
            std::vector<std::string> lines;
            if (!ReadPlaylistFile(path, lines)) {
                errors_.push_back(CannotRead(path, std::strerror(errno)));
                continue;
            }
            entries = ListFileEntries(path, lines);
        }
        for (const std::string& entry : entries)
            list += entry + "\n";
    }
    if (!errors_.empty())
        return;
    std::error_code ignored; // an empty folder makes the name unwritable, and that is said
    std::string name = std::filesystem::temp_directory_path(ignored) / "chronella-XXXXXX.m3u";
    const int fd = ::mkstemps(name.data(), 4);
    if (fd >= 0) {
        temporaryList_ = name;
        const ssize_t wrote = ::write(fd, list.data(), list.size());
        const int error = wrote < 0 ? errno : ENOSPC; // a short write: the disc is full
        ::close(fd);
        if (wrote == ssize_t(list.size())) {
            macro_ = "m3u " + temporaryList_;
            return;
        }
        errno = error;
    }
    errors_.push_back("cannot write the list of the files to " + name + ": " +
                      std::strerror(errno));
}

TFilesToPlay::~TFilesToPlay() {
    if (!temporaryList_.empty())
        ::unlink(temporaryList_.c_str());
}
