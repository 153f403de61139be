// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_forwarding.h"

#include <algorithm>

namespace {

// Builds and repairs the one-line macros that carry a file path. Both public functions pass the
// path through AbsolutePath; FileForwardingMacro also picks the command by extension, while
// MacroWithAbsolutePath keeps the command it is given.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

bool IsListFile(std::string_view path) {
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the name.
    // Cutting the folders off first keeps a dot in "/my.m3u/song" from counting as an extension.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string extension = LowerCase(name.substr(dot + 1));
    return extension == "m3u" || extension == "m3u8";
}

// The path joined to the folder unless it is absolute.
std::string AbsolutePath(std::string_view file, std::string_view currentFolder) {
    if (file.starts_with('/'))
        return std::string(file);
    std::string path(currentFolder);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path += file;
}

} // namespace

std::string FileForwardingMacro(std::string_view file, std::string_view currentFolder) {
    const std::string path = AbsolutePath(file, currentFolder);
    return (IsListFile(path) ? "m3u " : "mmd ") + path;
}

std::string MacroWithAbsolutePath(std::string_view macro, std::string_view currentFolder) {
    // "CMD ARGUMENT", the argument from the fifth character to the end of the first line.
    const std::string_view command = macro.substr(0, 3);
    // The size test also keeps substr(4) below within range.
    if ((command != "mmd" && command != "m3u") || macro.size() < 5)
        return std::string(macro);
    const std::string_view rest = macro.substr(4);
    // Without a line break the search gives npos, and min turns that into the full length.
    const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    if (end == 0)
        return std::string(macro);
    // With folder "/home", "mmd a.mp3\nx" becomes "mmd /home/a.mp3\nx"; the line break and what
    // follows are kept.
    return std::string(macro.substr(0, 4)) + AbsolutePath(rest.substr(0, end), currentFolder) +
           std::string(rest.substr(end));
}
