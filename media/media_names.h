// SPDX-License-Identifier: GPL-3.0-or-later
// Names as the media system compares them: in lower case, and a file's by its extension.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

inline std::string MediaLower(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

// The extension of the file name after its last "/", lower case, without the dot.
inline std::string MediaFileExtension(std::string_view fileName) {
    fileName.remove_prefix(fileName.rfind('/') + 1); // npos + 1 is 0
    const auto dot = fileName.rfind('.');
    return dot == std::string_view::npos ? "" : MediaLower(fileName.substr(dot + 1));
}
