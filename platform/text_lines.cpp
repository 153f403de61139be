// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_lines.h"

// Cuts the text at its first NUL, then takes lines off the front: "a\r\n\nb" gives "a", "" and
// "b".
std::vector<std::string> SplitTextLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // The size is checked first, since a CR may be the last character.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}
