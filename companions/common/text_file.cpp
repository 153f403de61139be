// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/common/text_file.h"

#include "platform/file_system.h"

#include <algorithm>
#include <memory>

// A result of exactly `limit` bytes does not tell whether the file goes on. A caller that must
// know asks for one byte more than it will keep, as RemindersFile::Load does.
std::optional<std::string> ReadTextFile(FileSystem& files, const std::string& name,
                                        std::size_t limit) {
    const std::unique_ptr<ReadableFile> file = files.OpenRead(name);
    if (!file)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    while (content.size() < limit) {
        const std::ptrdiff_t got = file->Read(buffer, sizeof buffer);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        // The last block can reach past the limit, so only what still fits is kept: with a limit
        // of 100000, a second full block adds 34464 bytes.
        content.append(buffer, std::min(std::size_t(got), limit - content.size()));
    }
    return content;
}

bool WriteTextFileAtomically(FileSystem& files, const std::string& name,
                             const std::string& content) {
    // Through a link the file it points at is replaced, not the link.
    const std::string target = files.ResolveLinks(name);
    const std::string temporary = target + ".new";
    std::unique_ptr<WritableFile> file = files.CreateReplacement(temporary, target);
    if (!file)
        return false;
    const bool written = file->Write(content.data(), content.size()) && file->Sync();
    // Closed even after a failed write or sync, and its own result counts too: the rename happens
    // only once all three have succeeded.
    const bool closed = file->Close();
    if (written && closed && files.Rename(temporary, target))
        return true;
    files.Remove(temporary);
    return false;
}

std::string JoinTextLines(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append(end);
    return text;
}

std::string_view FirstLineEnd(std::string_view text, std::string_view otherwise) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return otherwise;
    if (text[end] == '\n')
        return "\n";
    // With CR as the last byte, substr starts at the text's size and yields an empty view, so the
    // answer is a lone CR.
    return text.substr(end + 1, 1) == "\n" ? "\r\n" : "\r";
}
