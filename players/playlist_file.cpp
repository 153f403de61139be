// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/playlist_file.h"

#include "platform/text_lines.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadPlaylistFile(const std::string& path, std::vector<std::string>& entries) {
    // Opened without waiting, so that a pipe or a device of the name cannot hold the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // Read up to the first NUL: the rest of a binary file is never held.
    std::string text;
    ssize_t got = 0;
    if (regular) {
        char buffer[65536];
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            const std::string_view chunk(buffer, std::size_t(std::max<ssize_t>(got, 0)));
            const std::size_t nul = chunk.find('\0');
            text.append(chunk.substr(0, nul));
            if (nul != std::string_view::npos)
                break;
        }
    }
    const int error = !regular ? (S_ISDIR(status.st_mode) ? EISDIR : EINVAL) : got < 0 ? errno : 0;
    ::close(fd);
    if (error != 0) {
        errno = error;
        return false;
    }
    entries = SplitTextLines(text);
    return true;
}

std::vector<std::string> ListFileEntries(std::string_view listPath,
                                         const std::vector<std::string>& lines) {
    // The folder keeps its "/" so that an entry joins it directly; a bare name has none.
    const std::size_t slash = listPath.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : listPath.substr(0, slash + 1);
    std::vector<std::string> entries;
    entries.reserve(lines.size());
    for (const std::string& line : lines) {
        // Blank lines, where an editor left them, name no file.
        if (line.starts_with('#') || line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (line.starts_with('/'))
            entries.push_back(line);
        else
            entries.push_back(std::string(folder) + line);
    }
    return entries;
}
