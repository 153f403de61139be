#include "platform/file_forwarding.h"

#include "platform/control_client.h"

#include <cstdio>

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

std::optional<int> ForwardFilesToRunningClock(const std::vector<std::string>& files,
                                              std::string_view currentFolder) {
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::optional<TControlAnswer> answer =
            ExecuteInRunningClock(FileForwardingMacro(files[i], currentFolder));
        if (!answer && i == 0)
            return std::nullopt;
        if (!answer) { // the clock ended while the files were handed over
            std::fputs("no Chronella is running\n", stderr);
            return 2;
        }
        if (!answer->Ok) {
            std::fprintf(stderr, "%s\n", answer->Text.c_str());
            status = 1;
        }
    }
    return status;
}
