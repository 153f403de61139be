// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/common/text_file.h"
#include "companions/queuewin/playlist.h"
#include "platform/file_system.h"
#include "players/playlist_file.h"
#include "tests/failing_file_system.h"
#include "tests/working_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Paths are kept as raw bytes. The second one mixes a valid UTF-8 letter with the lone bytes E9
// and FF, which are not valid UTF-8, so any conversion between encodings on the way out or back
// would alter it.
TEST(PlaylistEditor, PlaylistFileKeepsOddPathsAndIsWrittenWithCrLf) {
    WorkingFolder folder;
    Playlist list;
    const Lines paths = {"/music/with blanks/a b.mp3", "/music/\xC3\xA9t\xE9 \xFF.wav", "",
                         "relative/x.mid"};
    list.SetEntries(paths);
    ASSERT_TRUE(list.Save(LocalFileSystem(), "playlist.tmp"));
    // Each entry ends in CR LF, the last one too. The empty third entry is the bare CR LF between
    // the .wav line and relative/x.mid, and it must come back as an entry of its own.
    EXPECT_EQ(folder.Read("playlist.tmp"),
              "/music/with blanks/a b.mp3\r\n"
              "/music/\xC3\xA9t\xE9 \xFF.wav\r\n\r\nrelative/x.mid\r\n");
    Playlist back;
    ASSERT_TRUE(back.Load(LocalFileSystem(), "playlist.tmp"));
    EXPECT_EQ(back.Entries(), paths);
    // The media player reads the same entries.
    Lines played;
    ASSERT_TRUE(ReadPlaylistFile("playlist.tmp", played));
    EXPECT_EQ(played, paths);
    // A finished save leaves nothing under the .new name; FailedSaveLeavesTheOldFileAndNoTemporary
    // looks for the same name after failures.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "playlist.tmp.new"));
}

TEST(PlaylistEditor, LinesEndAtCrLfOrEitherAloneAndAtNul) {
    struct Case {
        std::string Text;
        Lines Expected;
    };
    // A line end closes a line and does not open another, so "a\n\n" is "a" and one empty line,
    // not two. In "\r\r\n" the first CR stands alone and the CR LF after it counts once, which
    // gives two empty lines. The texts with a NUL pass their length, since a plain literal would
    // be cut at the NUL before the splitter saw it.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {"\n", {""}},
        {"\r\r\n", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.Text), c.Expected) << c.Text;
}

TEST(PlaylistEditor, M3uListsTakeRelativePathsFromTheirFolderAndSaveAbsolutePaths) {
    WorkingFolder folder;
    std::filesystem::create_directory(folder.Path() / "lists");
    folder.Write("lists/party.m3u",
                 "#EXTM3U\r\n#EXTINF:12,Song\r\na.mp3\r\n\r\n/abs/b.wav\nsub/c.mid\n");
    Playlist list;
    ASSERT_TRUE(list.LoadM3u(LocalFileSystem(), "lists/party.m3u"));
    // Comment lines and the blank line yield no entries. Relative names get the list's folder as
    // it was given, so they stay relative to the working folder, while /abs/b.wav is left alone.
    EXPECT_EQ(list.Entries(), (Lines{"lists/a.mp3", "/abs/b.wav", "lists/sub/c.mid"}));

    // The new list lies in another folder than the first. Absolute paths keep its entries pointing
    // at the same files wherever the list is read from.
    ASSERT_TRUE(list.SaveM3u(LocalFileSystem(), "out.m3u"));
    const std::string here = folder.Path().string();
    EXPECT_EQ(folder.Read("out.m3u"),
              here + "/lists/a.mp3\r\n/abs/b.wav\r\n" + here + "/lists/sub/c.mid\r\n");
    // A failed load must leave the three entries loaded before.
    EXPECT_FALSE(list.LoadM3u(LocalFileSystem(), "missing.m3u"));
    EXPECT_EQ(list.Entries().size(), 3u);
}

TEST(PlaylistEditor, FolderAddsOnlyWhatTheMediaPlayerPlaysInNameOrder) {
    WorkingFolder folder;
    std::filesystem::create_directories(folder.Path() / "m/sub");
    // Extensions match in any case. Live.Set.mp3 is left out although it ends in .mp3, because the
    // media player takes the kind from everything after the first dot, here "Set.mp3".
    for (const char* name : {"m/b.MP3", "m/a.wav", "m/sub/c.Mpeg", "m/notes.txt", "m/Live.Set.mp3",
                             "m/noext", "m/sub/d.cda"})
        folder.Write(name, "x");
    Playlist list;
    list.Add("first.mid");
    // The result counts the files added, not the list's length, which is five here. Entries
    // already present keep their place in front, and only the added ones are in name order.
    EXPECT_EQ(list.AddFolder((folder.Path() / "m").string()), 4u);
    const std::string m = (folder.Path() / "m/").string();
    EXPECT_EQ(list.Entries(),
              (Lines{"first.mid", m + "a.wav", m + "b.MP3", m + "sub/c.Mpeg", m + "sub/d.cda"}));
    EXPECT_EQ(list.AddFolder((folder.Path() / "none").string()), 0u);
}

TEST(PlaylistEditor, RemoveAndSort) {
    Playlist list;
    list.SetEntries({"d", "b", "a", "c"});
    // Positions refer to the list as it was before the call. Here "a" and "d" go; the repeated 2
    // must not remove a second entry, and 9 lies past the end and is ignored.
    list.Remove({2, 0, 2, 9});
    EXPECT_EQ(list.Entries(), (Lines{"b", "c"}));
    list.Add("a");
    list.Sort();
    EXPECT_EQ(list.Entries(), (Lines{"a", "b", "c"}));
}

TEST(PlaylistEditor, SelectedEntriesMoveAsABlockAndStopAtTheEnds) {
    using Positions = std::vector<std::size_t>;
    struct Case {
        const char* Name;
        Positions Selected;
        bool Up;
        Lines After;
        Positions Moved;
    };
    // Selected entries never pass each other. With 0, 1 and 3 moving up, 0 is at the top and
    // stays, 1 is held by it, and 3 steps to 2.
    const Case cases[] = {
        {"one up", {2}, true, {"a", "c", "b", "d", "e"}, {1}},
        {"a block up", {3, 2}, true, {"a", "c", "d", "b", "e"}, {1, 2}},
        {"apart, both down", {0, 2}, false, {"b", "a", "d", "c", "e"}, {1, 3}},
        {"the first stays, the rest closes up",
         {0, 1, 3},
         true,
         {"a", "b", "d", "c", "e"},
         {0, 1, 2}},
        {"the last stays, the rest closes up", {4, 1}, false, {"a", "c", "b", "d", "e"}, {2, 4}},
        {"past the end and twice", {9, 4, 4}, true, {"a", "b", "c", "e", "d"}, {3}},
        {"nothing", {}, false, {"a", "b", "c", "d", "e"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Playlist list;
        list.SetEntries({"a", "b", "c", "d", "e"});
        // The returned positions are where the selected entries now stand, in ascending order and
        // without repeats, whatever order the selection came in.
        EXPECT_EQ(list.Move(c.Selected, c.Up), c.Moved);
        EXPECT_EQ(list.Entries(), c.After);
    }
    Playlist empty;
    EXPECT_TRUE(empty.Move({0}, false).empty());
}

TEST(PlaylistEditor, FailedSaveLeavesTheOldFileAndNoTemporary) {
    WorkingFolder folder;
    folder.Write("playlist.tmp", "old\r\n");
    Playlist list;
    list.SetEntries({"new"});
    // Whichever step fails, the old contents must still be readable under the real name, so the
    // target may be replaced only once the new file is completely written.
    for (FailingFileSystem::Step step :
         {FailingFileSystem::kCreate, FailingFileSystem::kWrite, FailingFileSystem::kRename}) {
        FailingFileSystem files(step);
        EXPECT_FALSE(list.Save(files, "playlist.tmp"));
        EXPECT_EQ(folder.Read("playlist.tmp"), "old\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "playlist.tmp.new"));
    }
}

} // namespace
