#include "platform/file_forwarding.h"

namespace {

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

bool IsListFile(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string extension = LowerCase(name.substr(dot + 1));
    return extension == "m3u" || extension == "m3u8";
}

} // namespace

std::string FileForwardingMacro(std::string_view file, std::string_view currentFolder) {
    std::string path;
    if (!file.starts_with('/')) {
        path = currentFolder;
        if (path.empty() || path.back() != '/')
            path += '/';
    }
    path += file;
    return (IsListFile(path) ? "m3u " : "mmd ") + path;
}
