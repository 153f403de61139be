// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's media controls are shown of each kind of item: a disc track, files with
// and without tags of each kind, and damaged tags, read from small files written here.
#include "app/desktop/player_item.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QTemporaryDir>

namespace {

using namespace std::string_literals;

std::string Synchsafe(std::uint32_t size) {
    return {char(size >> 21 & 0x7F), char(size >> 14 & 0x7F), char(size >> 7 & 0x7F),
            char(size & 0x7F)};
}

std::string BigEndian32(std::uint32_t size) {
    return {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
}

std::string LittleEndian32(std::uint32_t size) {
    return {char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
}

// An ID3 tag of version 2.3 (or 2.4, with synchsafe frame sizes) holding these frames.
std::string Id3v2(int version, const std::vector<std::pair<std::string, std::string>>& frames) {
    std::string body;
    for (const auto& [id, data] : frames)
        body += id +
                (version == 4 ? Synchsafe(std::uint32_t(data.size()))
                              : BigEndian32(std::uint32_t(data.size()))) +
                std::string(2, '\0') + data;
    body += std::string(16, '\0'); // padding
    return "ID3" + std::string{char(version), 0, 0} + Synchsafe(std::uint32_t(body.size())) + body;
}

// A few bytes of an MPEG audio frame header after the tag, as a file would go on.
const std::string kAudio = std::string("\xFF\xFB\x90\x64", 4) + std::string(400, '\x55');

std::string Id3v1(const std::string& title, const std::string& artist) {
    std::string tag = "TAG" + title + std::string(30 - title.size(), '\0') + artist +
                      std::string(30 - artist.size(), ' ');
    return tag + std::string(128 - tag.size(), '\0');
}

std::string Chunk(const std::string& id, const std::string& data) {
    return id + LittleEndian32(std::uint32_t(data.size())) + data + (data.size() % 2 ? "\0" : "");
}

std::string Wave(const std::string& chunksAfterData) {
    const std::string format = Chunk("fmt ", std::string("\x01\x00\x02\x00\x44\xAC\x00\x00"
                                                         "\x10\xB1\x02\x00\x04\x00\x10\x00",
                                                         16));
    const std::string body =
        "WAVE" + format + Chunk("data", std::string(4000, '\0')) + chunksAfterData;
    return "RIFF" + LittleEndian32(std::uint32_t(body.size())) + body;
}

// UTF-16 little-endian with its byte order mark, as ID3 encoding 1 holds it.
std::string Utf16(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text)
        bytes += {char(c & 0xFF), char(c >> 8)};
    return bytes;
}

TEST(PlayerItem, ADiscTrackIsNamedByItsNumber) {
    const TPlayerItem item = DescribeDiscTrack(5, 4'000'000, 70'000'000);
    EXPECT_EQ(item.Title, "Track 5");
    EXPECT_EQ(item.TrackNumber, 5);
    EXPECT_EQ(item.Length, 4'000'000);
    EXPECT_EQ(item.DiscLength, 70'000'000);
    EXPECT_TRUE(item.Path.empty());
    EXPECT_EQ(item.Id, "/org/chronella/disc/track5");
    EXPECT_NE(DescribeDiscTrack(6, 0, 0).Id, item.Id);
}

struct TFileCase {
    const char* Name;
    std::string Bytes;
    std::string Title; // what the controls show
    std::string Artist;
};

TEST(PlayerItem, AFileShowsItsTagsOrElseItsName) {
    const TFileCase cases[] = {
        {"tagged.mp3",
         Id3v2(3, {{"TIT2", "\x01" + Utf16(u"Caf\u00e9 \u263a")}, {"TPE1", "\0Bj\xF6rk"s}}) +
             kAudio,
         "Caf\u00e9 \u263a", "Bj\u00f6rk"},
        {"utf8.mp3",
         Id3v2(4, {{"TPE1", "\x03"
                            "Artist\0Second"s},
                   {"TIT2", "\x03Title"}}) +
             kAudio,
         "Title", "Artist"},
        // Version 1 at the end fills what version 2 lacks.
        {"both.mp3", Id3v2(3, {{"TPE1", "\0Two"s}}) + kAudio + Id3v1("Old title", "One"),
         "Old title", "Two"},
        {"version1.mp2", kAudio + Id3v1("Song", "Band"), "Song", "Band"},
        {"artist-only.mp3", Id3v2(3, {{"TPE1", "\0Somebody"s}}) + kAudio, "artist-only.mp3",
         "Somebody"},
        {"info.wav",
         Wave(Chunk("LIST", "INFO" + Chunk("IART", "Wave Artist\0"s) + Chunk("INAM", "Wave Tune"))),
         "Wave Tune", "Wave Artist"},
        {"plain.wav", Wave(""), "plain.wav", ""},
        {"tune.mid", "MThd" + std::string(20, '\0'), "tune.mid", ""},
        // Damaged tags: a frame longer than its tag, a tag size with its high bits set, a wave
        // chunk running past the file's end, an INFO entry longer than its list.
        {"long-frame.mp3",
         "ID3\x03\0\0\0\0\0\x20TIT2\0\0\x10\0\0\0\0Title"s + std::string(20, '\0') + kAudio,
         "long-frame.mp3", ""},
        {"bad-size.mp3", "ID3\x03\0\0\xFF\xFF\xFF\xFF"s + kAudio, "bad-size.mp3", ""},
        {"cut.wav", Wave("").substr(0, 60), "cut.wav", ""},
        {"long-entry.wav", Wave(Chunk("LIST", "INFOINAM\xFF\xFF\0\0Tune"s)), "long-entry.wav", ""},
    };
    QTemporaryDir dir;
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.filePath(c.Name).toStdString();
        std::ofstream(path, std::ios::binary) << c.Bytes;
        const TPlayerItem item = DescribeFile(path, 3'000'000, ReadMediaTags(path));
        EXPECT_EQ(item.Title, c.Title);
        EXPECT_EQ(item.Artist, c.Artist);
        EXPECT_EQ(item.Path, path);
        EXPECT_EQ(item.Length, 3'000'000);
        EXPECT_EQ(item.TrackNumber, 0);
    }
}

TEST(PlayerItem, AFileKeepsItsIdAndNoOtherFileHasIt) {
    const TPlayerItem a = DescribeFile("/music/a.wav", 0, {});
    EXPECT_EQ(DescribeFile("/music/a.wav", 5, {"T", "A"}).Id, a.Id) << "the same file";
    EXPECT_NE(DescribeFile("/music/b.wav", 0, {}).Id, a.Id);
    EXPECT_TRUE(a.Id.starts_with("/org/chronella/file/f")) << a.Id;
    EXPECT_NE(FileKey("/music/a.wav"), FileKey("/music/b.wav"));
    EXPECT_NE(FileKey(""), DiscTrackKey(0)) << "no file looks like a disc track";
}

TEST(PlayerItem, AMissingFileHasNoTags) {
    const TMediaTags tags = ReadMediaTags("/nonexistent/a.mp3");
    EXPECT_TRUE(tags.Title.empty());
    EXPECT_TRUE(tags.Artist.empty());
}

} // namespace
