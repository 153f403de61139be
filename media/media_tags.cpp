// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_tags.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace {

// Larger tags are cut: a title and an artist come first in every tagger's output, and what lies
// beyond this is pictures and lyrics.
constexpr std::size_t kMaxTagBytes = 1 << 20;
// An INFO list's size field can claim almost 4 GB, so ReadWaveInfo asks for no more than this
// whatever the file says.
constexpr std::size_t kMaxInfoBytes = 64 * 1024;
constexpr int kMaxWaveChunks = 64; // chunks walked before the INFO list is given up

// Reads count bytes, highest first; count must not exceed 4, or the first bytes are shifted out.
// The bytes 00 02 01 with a count of 3 give 513.
std::uint32_t BigEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Seven bits a byte, the high bit always clear, so a size never looks like a frame sync.
std::uint32_t Synchsafe(const unsigned char* bytes) {
    // Four times seven bits gives at most 0x0FFFFFFF. ReadId3v2 rejects a tag header with a high
    // bit set, but frame sizes come here unchecked and rely on these masks.
    return std::uint32_t(bytes[0] & 0x7F) << 21 | std::uint32_t(bytes[1] & 0x7F) << 14 |
           std::uint32_t(bytes[2] & 0x7F) << 7 | std::uint32_t(bytes[3] & 0x7F);
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    // Each byte is widened before its shift; as a plain int, a last byte of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Does not check the code itself: callers pass Latin-1 bytes, UTF-16 units outside the surrogate
// range, or joined pairs, which end at 0x10FFFF. For example 0xE9 takes the second branch and
// becomes C3 A9.
void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | code >> 6);
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | code >> 18);
        text += char(0x80 | (code >> 12 & 0x3F));
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

// Latin-1 bytes equal their code points, so each gives one or two bytes of UTF-8. The step through
// unsigned char keeps 0xE9 from being sign-extended to a huge code where char is signed.
std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    for (const char c : bytes)
        AppendUtf8(text, char32_t(static_cast<unsigned char>(c)));
    return text;
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int more = -1; // continuation bytes after the lead byte
        if (lead < 0x80)
            more = 0;
        else if ((lead & 0xE0) == 0xC0)
            more = 1;
        else if ((lead & 0xF0) == 0xE0)
            more = 2;
        else if ((lead & 0xF8) == 0xF0)
            more = 3;
        // A stray continuation byte leaves more at -1, and a sequence must end inside the text. A
        // five-byte Latin-1 word ending in 0xE9 fails here: the lead asks for 2 more bytes, and 4
        // + 2 is not below 5.
        if (more < 0 || i + std::size_t(more) >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(bytes[i + std::size_t(k)]) & 0xC0) != 0x80)
                return false;
        i += std::size_t(more) + 1;
    }
    return true;
}

// UTF-16 in the given byte order, up to its first NUL; unpaired surrogates are dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string text;
    char32_t high = 0;
    // Units are taken in pairs of bytes, so an odd byte at the end is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00) {
            // Held until the next unit; a second high surrogate replaces it, and any other unit
            // clears it.
            high = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            // Zero can mean "none waiting" because a high surrogate is at least 0xD800. D83D
            // followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (high != 0)
                AppendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            high = 0;
        } else {
            AppendUtf8(text, unit);
            high = 0;
        }
    }
    return text;
}

// Text up to its first NUL, spaces at its end dropped (ID3 version 1 pads with either).
std::string_view FirstValue(std::string_view bytes) {
    // Without a NUL, find gives npos and substr keeps the whole text. The result is a view, valid
    // only as long as the caller's bytes.
    bytes = bytes.substr(0, bytes.find('\0'));
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.remove_suffix(1);
    return bytes;
}

// 8-bit text of a tag that names no encoding: UTF-8 where it reads as such, else Latin-1.
std::string PlainText(std::string_view bytes) {
    const std::string_view value = FirstValue(bytes);
    return IsUtf8(value) ? std::string(value) : Latin1ToUtf8(value);
}

// An ID3 version 2 text frame: its encoding byte, then the text; the first of several values.
std::string Id3Text(std::string_view frame) {
    if (frame.empty())
        return {};
    const char encoding = frame[0];
    const std::string_view text = frame.substr(1);
    switch (encoding) {
    case 0:
        return Latin1ToUtf8(FirstValue(text));
    case 1: // byte order mark first
        if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE &&
            static_cast<unsigned char>(text[1]) == 0xFF)
            return Utf16ToUtf8(text.substr(2), true);
        if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
            static_cast<unsigned char>(text[1]) == 0xFE)
            return Utf16ToUtf8(text.substr(2), false);
        // Text without a byte order mark is read as little-endian.
        return Utf16ToUtf8(text, false);
    case 2:
        return Utf16ToUtf8(text, true);
    case 3:
        // Checked rather than believed: bytes labelled UTF-8 that do not read as such are
        // converted from Latin-1.
        return PlainText(text);
    default:
        return {};
    }
}

// Undoes the unsynchronisation that puts a 0 after every 0xFF byte.
std::string Resynchronised(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        // Skipping the zero here means it is not examined again: FF 00 E0 becomes FF E0, and FF 00
        // 00 becomes FF 00.
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && i + 1 < bytes.size() &&
            bytes[i + 1] == '\0')
            ++i;
    }
    return out;
}

// Returns up to count bytes from an absolute offset; a shorter string is the only sign of the
// file's end or a failed read, so callers check the size before they index.
std::string ReadAt(std::ifstream& file, std::streamoff offset, std::size_t count) {
    std::string bytes(count, '\0');
    // A read that met the end of the file leaves the stream failed, and every later seek and read
    // would fail with it.
    file.clear();
    file.seekg(offset);
    file.read(bytes.data(), std::streamsize(count));
    bytes.resize(file ? count : std::size_t(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}

// Checks the 10-byte header, loads the body into memory and walks its frames there. Only fields
// still empty are filled, so the first frame with usable text wins.
void ReadId3v2(std::ifstream& file, TMediaTags& tags) {
    const std::string header = ReadAt(file, 0, 10);
    if (header.size() < 10 || header.compare(0, 3, "ID3") != 0)
        return;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    const int version = h[3];
    const unsigned flags = h[5];
    if (version < 2 || version > 4 || (h[6] | h[7] | h[8] | h[9]) & 0x80)
        return;
    const std::size_t size = std::min<std::size_t>(Synchsafe(h + 6), kMaxTagBytes);
    std::string body = ReadAt(file, 10, size);
    // Up to version 3 the whole tag is unsynchronised, so this must come before any size or frame
    // in the body is read. Version 4 marks single frames instead.
    if (version < 4 && (flags & 0x80))
        body = Resynchronised(body);
    std::size_t at = 0;
    if (version >= 3 && (flags & 0x40) && body.size() >= 4) { // an extended header to skip
        const auto* e = reinterpret_cast<const unsigned char*>(body.data());
        // The version 4 size counts its own four bytes; the version 3 size does not, hence the 4
        // added.
        at = version == 4 ? Synchsafe(e) : BigEndian(e, 4) + 4;
    }
    const std::size_t idSize = version == 2 ? 3 : 4;
    const std::size_t frameHeader = version == 2 ? 6 : 10;
    const std::string_view titleId = version == 2 ? "TT2" : "TIT2";
    const std::string_view artistId = version == 2 ? "TP1" : "TPE1";
    // A zero where an id should start is the padding after the last frame.
    while (at + frameHeader <= body.size() && body[at] != '\0') {
        const auto* f = reinterpret_cast<const unsigned char*>(body.data() + at);
        const std::string_view id(body.data() + at, idSize);
        // The same four bytes mean different sizes by version: 00 00 02 01 is 513 in version 3 and
        // 257 in version 4.
        const std::size_t frameSize = version == 2   ? BigEndian(f + 3, 3)
                                      : version == 3 ? BigEndian(f + 4, 4)
                                                     : Synchsafe(f + 4);
        const std::size_t start = at + frameHeader;
        // Also ends the walk at a frame cut off by kMaxTagBytes or by the end of the file. The
        // subtraction cannot wrap, since the loop condition keeps start within the body.
        if (frameSize > body.size() - start)
            break;
        std::string_view data(body.data() + start, frameSize);
        // Lives as long as data, which may point into it until the text has been taken.
        std::string resynchronised;
        if (version == 4 && (f[9] & 0x02)) { // this frame alone is unsynchronised
            resynchronised = Resynchronised(data);
            data = resynchronised;
        }
        // Compressed or encrypted frames hold no readable text and are passed over. Version 2
        // frames have no flag bytes, and the bits moved between versions 3 and 4.
        const bool plain = version == 2 || (version == 3 ? (f[9] & 0xC0) == 0 : (f[9] & 0x0C) == 0);
        if (plain && id == titleId && tags.Title.empty())
            tags.Title = Id3Text(data);
        else if (plain && id == artistId && tags.Artist.empty())
            tags.Artist = Id3Text(data);
        at = start + frameSize;
    }
}

// 128 bytes at the end: "TAG", then a 30-byte title and a 30-byte artist.
void ReadId3v1(std::ifstream& file, TMediaTags& tags) {
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // Also catches the -1 that tellg gives on failure.
    if (size < 128)
        return;
    const std::string tag = ReadAt(file, size - 128, 128);
    if (tag.size() < 128 || tag.compare(0, 3, "TAG") != 0)
        return;
    if (tags.Title.empty())
        tags.Title = PlainText(std::string_view(tag).substr(3, 30));
    if (tags.Artist.empty())
        tags.Artist = PlainText(std::string_view(tag).substr(33, 30));
}

// RIFF chunks after the "WAVE" form: a "LIST" chunk of type "INFO" holds "INAM" and "IART".
void ReadWaveInfo(std::ifstream& file, TMediaTags& tags) {
    const std::string header = ReadAt(file, 0, 12);
    if (header.size() < 12 || header.compare(0, 4, "RIFF") != 0 ||
        header.compare(8, 4, "WAVE") != 0)
        return;
    std::streamoff at = 12;
    for (int chunk = 0; chunk < kMaxWaveChunks; ++chunk) {
        // Eight bytes of chunk header plus the four of a list's type. A small chunk at the end of
        // the file may yield only 8 to 11, which is still a valid header but no list.
        const std::string head = ReadAt(file, at, 12);
        if (head.size() < 8)
            return;
        const std::uint32_t size = LittleEndian32(reinterpret_cast<const unsigned char*>(&head[4]));
        if (head.compare(0, 4, "LIST") == 0 && head.size() == 12 &&
            head.compare(8, 4, "INFO") == 0) {
            // The list's size includes the type already read, so 4 comes off; a size below 4 would
            // wrap without the test.
            const std::string info = ReadAt(
                file, at + 12, std::min<std::size_t>(size < 4 ? 0 : size - 4, kMaxInfoBytes));
            for (std::size_t i = 0; i + 8 <= info.size();) {
                const std::uint32_t length =
                    LittleEndian32(reinterpret_cast<const unsigned char*>(&info[i + 4]));
                if (length > info.size() - i - 8)
                    break;
                const std::string_view id(&info[i], 4);
                const std::string_view value(&info[i + 8], length);
                // Unlike the ID3 readers, this lets a later entry replace an earlier one.
                if (id == "INAM")
                    tags.Title = PlainText(value);
                else if (id == "IART")
                    tags.Artist = PlainText(value);
                i += 8 + length + (length & 1);
            }
            return;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 puts the next one at 12 + 8 + 5 + 1 = 26. The sum is made in streamoff because a
        // size near 4 GB would wrap in 32 bits.
        at += 8 + std::streamoff(size) + std::streamoff(size & 1);
    }
}

} // namespace

TMediaTags ReadMediaTags(const std::string& path) {
    TMediaTags tags;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return tags;
    // Zero-filled, so a file shorter than four bytes simply does not match.
    char magic[4] = {};
    file.read(magic, 4);
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        ReadWaveInfo(file, tags);
    } else {
        ReadId3v2(file, tags);
        // The version 1 tag fills only what version 2 left empty, since its 30-byte fields often
        // cut a text short.
        if (tags.Title.empty() || tags.Artist.empty())
            ReadId3v1(file, tags);
    }
    return tags;
}
