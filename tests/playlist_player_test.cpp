// SPDX-License-Identifier: GPL-3.0-or-later
// The media player against scripted file devices, a scripted CD drive and the scripted decoder
// library: what it plays in which order, its states, its displays and its list files.
#include "media/media_device.h"
#include "players/files_to_play.h"
#include "players/media_player_host.h"
#include "players/mpeg_play.h"
#include "players/playlist_file.h"
#include "players/playlist_player.h"
#include "players/random.h"
#include "tests/fake_cd_drive.h"
#include "tests/fake_media_files.h"
#include "tests/fake_ui_timer.h"
#include "tests/mpeg_fake_library.h"
#include "tests/players_peer.h"
#include "tests/working_folder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the window. It counts or records what the player tells it, and MediaMode lets a
// test put the player behind a clock mode.
struct FakeMediaHost final : MediaPlayerHost {
    bool MediaMode = true;
    int LabelUpdates = 0;
    int Shutdowns = 0;
    int Changes = 0;
    std::string TrackCaption;
    std::vector<TClockTime> Shown;
    std::function<void()> Editor; // what the playlist editor does

    bool InMediaPlayerMode() const override { return MediaMode; }
    void PrepareMediaPlayerMode() override {}
    void EnterMediaPlayerMode() override { MediaMode = true; }
    void DrawSmallDisplay(TClockTime time, std::uint8_t style) override {
        // Checked at every drawing, so each test that refreshes the display also verifies the
        // style.
        EXPECT_EQ(style, 11);
        Shown.push_back(time);
    }
    void UpdateModeLabels() override { ++LabelUpdates; }
    void UpdateShutdownSymbol() override {}
    void ShowTrackCaption(std::string_view caption) override { TrackCaption = caption; }
    void RunPlaylistEditor() override {
        // Calling an empty std::function throws, so a test that sets no editor gets one that
        // changes nothing.
        if (Editor)
            Editor();
    }
    void RequestShutdown() override { ++Shutdowns; }
    void PlayerChanged() override { ++Changes; }
};

TClockTime HMS(int h, int m, int s) {
    return {std::uint16_t(h), std::uint16_t(m), std::uint16_t(s), 0};
}

class PlaylistPlayerTest : public ::testing::Test {
protected:
    // The drivers must be registered before a test opens anything through the component. The
    // decoder starts out reporting mode 1, which the player takes as still playing; a test sets 2
    // to let an MP3 end.
    PlaylistPlayerTest() {
        AddFakeFileDrivers(media, files);
        media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive));
        decoder.Reset();
        decoder.SetResult("GetPlayerMode", 1);
    }

    // The list, with a file in the working folder for every entry but those named "missing".
    void SetList(const std::vector<std::string>& entries) {
        // Empty files are enough, because the scripted devices never need real media. Disc tracks
        // get no file, as their names only carry a track number.
        for (const std::string& entry : entries)
            if (!entry.starts_with("missing") && !entry.ends_with(".cda"))
                folder.Write(entry, "");
        // This writes the player's fields directly and leaves its play state and any open device
        // as they were, so a test may swap the list while something plays.
        PlayersPeer::Playlist(player) = entries;
        PlayersPeer::MediaIndex(player) = 0;
    }
    // The open file ends, and a slow tick notices it.
    void EndFile() {
        // Only the device's mode changes here; the player learns of the end when it polls in
        // FollowMediaPlayback.
        files.Mode = mpStopped;
        player.FollowMediaPlayback();
    }
    // The tests below rely on these values: 0 is idle with nothing open, 1 stopped with the file
    // still open, 2 playing a single file and 3 playing the list.
    std::uint8_t State() { return player.MediaPlayState(); }

    // The order of these members matters. The player holds on to the component, mpeg, random and
    // host, so it is declared last and destroyed first; the folder comes first and outlives all
    // that may use its files.
    WorkingFolder folder;
    FakeFiles files;
    FakeDrive drive;
    MediaSystem media;
    TMediaPlayer component{media};
    FakeLibrary decoder{MPEG_FAKE_DIR};
    TMPEGPlayer mpeg{FakeTimer::Make};
    TRandom random;
    FakeMediaHost host;
    TPlaylistPlayer player{component, mpeg, random, host};
};

TEST(PlaylistKindsTest, TheKindComesFromEverythingAfterTheFirstDotOfTheName) {
    WorkingFolder folder;
    MediaSystem media;
    TMediaPlayer component{media};
    TMPEGPlayer mpeg{FakeTimer::Make};
    TRandom random;
    FakeMediaHost host;
    TPlaylistPlayer player{component, mpeg, random, host};
    // Dots in folder names do not count, so /x.y/a.WAV is a wave file. In Live.Set.mp3 the part
    // after the first dot is "Set.mp3", which matches no kind, whereas a name that is nothing but
    // ".mp3" does match.
    const std::pair<const char*, TMediaKind> cases[] = {
        {"/music/Live.Set.mp3", mkUnknown},
        {"/music/song.Mp3", mkMpegAudio},
        {"/music/readme", mkUnknown},
        {"a.mp2", mkMpegAudio},
        {"/x.y/a.WAV", mkWave},
        {"b.avi", mkVideo},
        {"c.mpg", mkMpegVideo},
        {"c.MPEG", mkMpegVideo},
        {"c.dat", mkMpegVideo},
        {"d.mid", mkMidi},
        {"Track05.cda", mkCDTrack},
        {".mp3", mkMpegAudio},
        {"e.wave", mkUnknown},
        {"", mkUnknown},
    };
    for (const auto& [entry, kind] : cases) {
        PlayersPeer::Playlist(player) = {entry};
        EXPECT_EQ(player.MediaKindOfCurrentFile(), kind) << entry;
    }
    // With an empty list the index 0 points at no entry, and the player must answer without
    // reading one.
    PlayersPeer::Playlist(player) = {};
    EXPECT_EQ(player.MediaKindOfCurrentFile(), mkUnknown);
}

TEST(PlaylistFileTest, OnlyARegularFileIsReadAndNeverWaitedFor) {
    WorkingFolder folder;
    std::vector<std::string> entries{"kept"};
    // The length of 17 keeps the NUL and the bytes after it in the file: 5 for each line with its
    // CR LF, 1 for the NUL and 6 for "binary". Reading ends at the NUL, and the lines found
    // replace "kept" instead of following it.
    folder.Write("list", std::string("one\r\ntwo\r\n\0binary", 17));
    ASSERT_TRUE(ReadPlaylistFile("list", entries));
    EXPECT_THAT(entries, ElementsAre("one", "two"));

    entries = {"kept"};
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // so here, so a reader that waited would hang the test.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    ::mkdir("folder", 0700);
    for (const char* name : {"missing", "pipe", "folder"})
        EXPECT_FALSE(ReadPlaylistFile(name, entries)) << name;
    EXPECT_THAT(entries, ElementsAre("kept"));
}

TEST(PlaylistFileTest, ListEntriesAreTakenFromTheListsFolderUnlessAbsoluteCommentsOrBlank) {
    // Only a # in the first column makes a comment. " #not a comment" starts with a blank and is
    // kept as a file name, blank included, while a line of nothing but blanks is dropped.
    const std::vector<std::string> lines{"#EXTM3U",     "a.mp3",          "sub/b.wav", "",
                                         "#EXTINF:1,x", "/abs/c.mid",     " \t",       "",
                                         "d.wav",       " #not a comment"};
    EXPECT_THAT(ListFileEntries("/lists/party.m3u", lines),
                ElementsAre("/lists/a.mp3", "/lists/sub/b.wav", "/abs/c.mid", "/lists/d.wav",
                            "/lists/ #not a comment"));
    // A list named without a folder adds no prefix, and one in the root folder adds a single
    // slash, not two.
    EXPECT_THAT(ListFileEntries("party.m3u", {"a.mp3"}), ElementsAre("a.mp3"));
    EXPECT_THAT(ListFileEntries("/party.m3u", {"a.mp3"}), ElementsAre("/a.mp3"));
}

// Files named together become one list in their order, a list file's entries at its place; a
// single file or list is handed over as itself, and a file that cannot be read hands nothing.
TEST(FilesToPlayTest, SeveralFilesBecomeOneListInTheirOrder) {
    WorkingFolder folder;
    const std::string here = folder.Path().string();
    ::mkdir("lists", 0700);
    folder.Write("a.wav", "");
    folder.Write("b.mp3", "");
    folder.Write("lists/party.m3u", "#EXTM3U\r\nc.wav\r\n\r\n/abs/d.mid\r\n");

    // The word in front tells a media file from a list file, and relative names are completed with
    // the folder passed in. The disc track passes although no such file exists.
    EXPECT_EQ(TFilesToPlay({"a.wav"}, here).Macro(), "mmd " + here + "/a.wav");
    EXPECT_EQ(TFilesToPlay({"lists/party.m3u"}, here).Macro(), "m3u " + here + "/lists/party.m3u");
    EXPECT_EQ(TFilesToPlay({"/cdrom/Track03.cda"}, here).Macro(), "mmd /cdrom/Track03.cda");

    std::string listPath;
    {
        // The inner scope is needed: the object owns the list file it wrote, which must exist
        // while the entries are read and be gone once the object is destroyed.
        const TFilesToPlay several({"a.wav", "lists/party.m3u", here + "/b.mp3"}, here);
        ASSERT_THAT(several.Errors(), IsEmpty());
        ASSERT_TRUE(several.Macro().starts_with("m3u /"));
        // Skips the four characters of "m3u " to leave the path.
        listPath = several.Macro().substr(4);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadPlaylistFile(listPath, lines));
        EXPECT_THAT(
            ListFileEntries(listPath, lines),
            ElementsAre(here + "/a.wav", here + "/lists/c.wav", "/abs/d.mid", here + "/b.mp3"));
    }
    EXPECT_FALSE(std::filesystem::exists(listPath)) << "the list outlived its files";

    ::mkdir("folder.wav", 0700);
    // Every unreadable file is reported, in the order given, and one is enough to withhold the
    // macro, even though a.wav could be played.
    const TFilesToPlay refused({"a.wav", "missing.wav", "folder.wav"}, here);
    EXPECT_THAT(refused.Errors(),
                ElementsAre("cannot read " + here + "/missing.wav: No such file or directory",
                            "cannot read " + here + "/folder.wav: Is a directory"));
    EXPECT_EQ(refused.Macro(), "");
}

// A macro's file is checked as the files named on the command line are; a disc's track names no
// file to read.
TEST(FilesToPlayTest, AMacrosFileIsCheckedAsTheFilesAre) {
    WorkingFolder folder;
    const std::string here = folder.Path().string();
    folder.Write("a.wav", "");
    ::mkdir("folder.m3u", 0700);
    // Only the first line of a macro is checked: the missing file on the second line of the first
    // case goes unreported, and "rest" does not become part of the path. Macros other than mmd and
    // m3u, and an mmd without a name, give no error either.
    const struct {
        std::string Macro, Error;
    } cases[] = {
        {"mmd " + here + "/a.wav\r\nmmd " + here + "/missing.wav", ""},
        {"mmd " + here + "/missing.wav\nrest",
         "cannot read " + here + "/missing.wav: No such file or directory"},
        {"m3u " + here + "/folder.m3u", "cannot read " + here + "/folder.m3u: Is a directory"},
        {"mmd /cdrom/Track05.cda", ""},
        {"cda /cdrom/Track05.cda", ""},
        {"xyz " + here + "/missing.wav", ""},
        {"mmd ", ""},
    };
    for (const auto& [macro, error] : cases)
        EXPECT_EQ(MacroFileError(macro), error) << macro;
}

TEST_F(PlaylistPlayerTest, ShuffleSwapsTwiceTheLengthLessOneTimes) {
    // With a single entry there is nothing to swap, and the list must come through unchanged.
    SetList({"one"});
    player.ShufflePlaylist();
    EXPECT_THAT(player.Playlist(), ElementsAre("one"));

    // The seed is the time of day in milliseconds: replaying every seed of the moment finds the
    // one used, and with it the order seen after 15 swaps and the random numbers that follow.
    const std::vector<std::string> start{"a", "b", "c", "d", "e", "f", "g", "h"};
    const auto msOfDay = [] {
        using namespace std::chrono;
        const auto now = system_clock::now().time_since_epoch();
        return std::uint32_t(duration_cast<milliseconds>(now).count() % 86'400'000);
    };
    PlayersPeer::Playlist(player) = start;
    // The two readings enclose the moment at which the shuffle takes its seed, so the seed used
    // lies between them, both ends included.
    const std::uint32_t before = msOfDay();
    player.ShufflePlaylist();
    const std::uint32_t after = msOfDay();
    // Taken from the generator the player shuffled with, right after the shuffle. It shows how
    // many numbers were drawn, which the order of the list alone would not prove.
    const std::uint32_t next = random.RandomBelow(0xFFFFFFFFu);
    bool found = false;
    for (std::uint32_t seed = before; seed <= after && !found; ++seed) {
        TRandom replay(seed);
        std::vector<std::string> list = start;
        // Eight entries give 2 * 8 - 1 = 15 swaps.
        for (int i = 0; i < 15; ++i) {
            // Each swap draws two positions, and the first is stored before the second is drawn,
            // so both are taken in a fixed order. The two may be equal, in which case the swap
            // changes nothing but still uses up two numbers.
            const std::uint32_t a = replay.RandomBelow(8);
            std::swap(list[a], list[replay.RandomBelow(8)]);
        }
        // Both must agree: a wrong seed or a different number of draws could still produce the
        // right order by chance.
        found = list == player.Playlist() && replay.RandomBelow(0xFFFFFFFFu) == next;
    }
    EXPECT_TRUE(found);
}

TEST_F(PlaylistPlayerTest, RepeatPlaysTheListForItsPassesThenStopsAndShutsDownOnce) {
    struct Case {
        bool Repeat;
        std::uint8_t Passes;
        int Plays;
    };
    // The list has two entries, so three passes open 2 * 3 = 6 files. Without repeat the number of
    // passes is ignored, and with repeat both 0 and 1 mean a single pass.
    for (const Case& c :
         {Case{true, 3, 6}, Case{false, 3, 2}, Case{true, 0, 2}, Case{true, 1, 2}}) {
        player.ApplySettings({c.Repeat, c.Passes, false, true}, {}, {});
        host.Shutdowns = 0;
        files.Log.clear();
        SetList({"a.wav", "b.wav"});
        player.playbuttonClick();
        // The longest case needs six ends. The bound of ten makes a list that never stops fail the
        // count below instead of looping forever.
        for (int i = 0; i < 10 && State() == 3; ++i) {
            player.FollowMediaPlayback(); // still playing: nothing
            EndFile();
        }
        const auto opens =
            std::count_if(files.Log.begin(), files.Log.end(),
                          [](const std::string& l) { return l.starts_with("open"); });
        EXPECT_EQ(opens, c.Plays) << int(c.Passes);
        EXPECT_EQ(State(), 0);
        // After the last pass the index is back at the first entry, so another press of play would
        // start the list from the top.
        EXPECT_EQ(player.MediaIndex(), 0);
        EXPECT_EQ(host.Shutdowns, 1);
    }
}

TEST_F(PlaylistPlayerTest, StopKeepsTheFileOpenUnlessCloseWinIsOn) {
    SetList({"a.wav", "b.wav"});
    player.playbuttonClick();
    player.stopbuttonClick();
    EXPECT_EQ(State(), 1);
    player.playbuttonClick(); // the same file continues: no second open
    // Stop leaves the device open, which is why the second play follows without an "open" and the
    // file can go on where it was.
    EXPECT_THAT(files.Log, ElementsAre("open a.wav", "play", "stop", "play"));

    player.stopbuttonClick();
    // Choosing another entry while stopped does not touch the device. The old file is closed only
    // when play finds that a different entry is current, hence the "close" right before "open
    // b.wav" below.
    player.nextbuttonClick(); // stopped: the next entry is shown, not played
    EXPECT_EQ(player.MediaIndex(), 1);
    player.playbuttonClick();
    EXPECT_THAT(files.Log, ElementsAre("open a.wav", "play", "stop", "play", "stop", "close",
                                       "open b.wav", "play"));

    // The last value turns on closing at stop, so the same button now ends in state 0 instead of
    // 1.
    player.ApplySettings({}, {}, {2, true});
    player.stopbuttonClick();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(files.Log.back(), "close");
}

TEST_F(PlaylistPlayerTest, NextAndPreviousWrapAndPlayOnlyWhilePlaying) {
    SetList({"a.wav", "b.wav", "c.wav"});
    // From the first of three entries, previous wraps to index 2 and next wraps back to 0. Nothing
    // is playing, so the devices are left untouched.
    player.prevbuttonClick();
    EXPECT_EQ(player.MediaIndex(), 2);
    player.nextbuttonClick();
    EXPECT_EQ(player.MediaIndex(), 0);
    EXPECT_THAT(files.Log, IsEmpty());

    player.playbuttonClick();
    player.prevbuttonClick();
    EXPECT_EQ(player.MediaIndex(), 2);
    // While playing, a change of entry closes the old file before it opens the new one; the step
    // past the first entry wraps here as well.
    EXPECT_THAT(files.Log, ElementsAre("open a.wav", "play", "close", "open c.wav", "play"));

    player.nextbuttonClick();
    EXPECT_EQ(player.MediaIndex(), 0);

    // Behind a clock mode the list goes on at its turn, but previous is not offered.
    host.MediaMode = false;
    // Leaving the mode does not interrupt a file that plays. Its end still moves the list from 0
    // to 1, while the button press after it must leave the index at 1.
    player.ReleaseMediaPlayer();
    EndFile();
    EXPECT_EQ(player.MediaIndex(), 1);
    EXPECT_EQ(files.Log.back(), "play");
    player.prevbuttonClick();
    EXPECT_EQ(player.MediaIndex(), 1);
}

TEST_F(PlaylistPlayerTest, EachChangeOfWhatPlaysIsToldAndAQuietSlowTickTellsNothing) {
    SetList({"a.wav", "b.wav"});
    // The sequence ends with "play", so a file is playing when the quiet ticks below begin.
    for (const auto& [name, step] : kButtonsInTurn) {
        host.Changes = 0;
        (player.*step)();
        EXPECT_GT(host.Changes, 0) << name;
    }
    host.Changes = 0;
    // The slow tick polls all the time. If it reported a change without one, whoever listens would
    // be told again at every tick.
    for (int tick = 0; tick < 5; ++tick) {
        player.FollowMediaPlayback();
        player.RefreshMediaMode();
    }
    EXPECT_EQ(host.Changes, 0) << "the file plays on";
    EndFile();
    EXPECT_GT(host.Changes, 0) << "the next entry";
}

TEST_F(PlaylistPlayerTest, AMissingFileStopsTheListThereAndAnUnknownKindIsSkipped) {
    SetList({"a.wav", "missing.wav", "c.wav"});
    player.playbuttonClick();
    EndFile();
    // The list stays at the missing entry and does not go on to c.wav, so the caption and the
    // index name the same file.
    EXPECT_EQ(host.TrackCaption, "File not found");
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(player.MediaIndex(), 1);

    // No entry of this list can be played. Skipping must come to an end and leave the player idle,
    // with the list intact.
    SetList({"notes.txt"});
    player.playbuttonClick();
    EXPECT_EQ(State(), 0);
    EXPECT_THAT(player.Playlist(), ElementsAre("notes.txt"));
}

TEST_F(PlaylistPlayerTest, AFailedOpenRaisesAndChangesNothing) {
    SetList({"a.wav"});
    // The scripted device refuses the file. The error reaches the caller of the button, and by
    // then the state must not claim that something plays.
    files.OpenError = meUnknownFormat;
    EXPECT_THROW(player.playbuttonClick(), EMediaError);
    EXPECT_EQ(State(), 0);
    EXPECT_THAT(player.Playlist(), ElementsAre("a.wav"));
}

TEST_F(PlaylistPlayerTest, AnEndedMp3IsActedOnAtTheFourthSlowTick) {
    SetList({"a.mp3", "b.mp3"});
    player.playbuttonClick();
    EXPECT_TRUE(player.DecoderLoaded());
    EXPECT_THAT(decoder.Calls(), ::testing::HasSubstr("Open(a.mp3,0,none)"));
    decoder.SetResult("GetPlayerMode", 2); // the decoder has reached the end
    // A file device's end is acted on at the first tick, as EndFile shows, but the decoder's only
    // at the fourth. The first three ticks must leave the entry alone.
    for (int tick = 1; tick <= 3; ++tick) {
        player.FollowMediaPlayback();
        EXPECT_EQ(player.MediaIndex(), 0) << tick;
    }
    // Clears the record so that the Open found below can only come from the fourth tick.
    decoder.ClearCalls();
    player.FollowMediaPlayback();
    EXPECT_EQ(player.MediaIndex(), 1);
    EXPECT_THAT(decoder.Calls(), ::testing::HasSubstr("Open(b.mp3,0,none)"));
}

TEST_F(PlaylistPlayerTest, TheDecoderIsUnloadedOnlyWhenAClockModeIsChosenWhileIdle) {
    SetList({"a.mp3"});
    player.playbuttonClick();
    host.MediaMode = false;
    // The same call is made twice, once while playing and once after stop. Unloading in the first
    // case would cut off the sound of an MP3 that plays on behind the clock.
    player.ReleaseMediaPlayer(); // playing: stays loaded
    EXPECT_TRUE(player.DecoderLoaded());
    host.MediaMode = true;
    player.stopbuttonClick();
    host.MediaMode = false;
    player.ReleaseMediaPlayer();
    EXPECT_FALSE(player.DecoderLoaded());
    EXPECT_THAT(decoder.Calls(), ::testing::HasSubstr("deinit"));
    host.MediaMode = true;
    decoder.ClearCalls();
    player.playbuttonClick();
    // The record begins with init, which shows that the decoder was loaded anew before it was
    // asked for anything else.
    EXPECT_THAT(decoder.Calls(), ::testing::StartsWith("init;"));
}

TEST_F(PlaylistPlayerTest, PositionDisplaysByKindAndMode) {
    SetList({"a.mp3"});
    player.playbuttonClick();
    // The decoder's position is in milliseconds: 3,723 seconds are one hour, two minutes and three
    // seconds.
    decoder.SetResult("GetCurrentPos", 3'723'000);
    player.RefreshMediaMode();
    EXPECT_EQ(host.Shown.back(), HMS(1, 2, 3));

    SetList({"v.avi"});
    player.playbuttonClick();
    files.Position = 905;
    player.RefreshMediaMode();
    // A frame count is spread over the fields meant for minutes and seconds: 905 gives 9 in the
    // hundreds and a remainder of 5, shown as 9:05.
    EXPECT_EQ(host.Shown.back(), HMS(0, 9, 5)); // frames by default
    EXPECT_EQ(files.Format, tfFrames);

    // Time into the video, and time left, like an audio file's.
    files.Position = 0x0A0100; // 0:01:10
    files.Length = 0x000300;   // 0:03:00
    player.ApplySettings({}, {}, {1, false});
    player.RefreshMediaMode();
    EXPECT_EQ(host.Shown.back(), HMS(0, 1, 50));
    EXPECT_EQ(files.Format, tfHMS);

    SetList({"w.wav"});
    // Mode 0 shows the time played instead of the time left, so the position of 1:10, unchanged
    // since the video, appears as it is.
    player.ApplySettings({}, {0, "Normal"}, {});
    player.playbuttonClick();
    player.RefreshMediaMode();
    EXPECT_EQ(host.Shown.back(), HMS(0, 1, 10));
    player.stopbuttonClick();
    player.RefreshMediaMode();
    // A stopped file shows zero even though it is still open.
    EXPECT_EQ(host.Shown.back(), HMS(0, 0, 0));
}

TEST_F(PlaylistPlayerTest, ACDTrackEntryPlaysItsTrackToTheNextOne) {
    // Makes track 6 the last on the disc. Track 5 then plays up to the start of track 6, while
    // track 6 has no next track to stop at, which the log shows as "-".
    drive.Tracks = 6;
    SetList({"Track05.cda", "Track06.cda", "TrackXY.cda"});
    player.playbuttonClick();
    EXPECT_THAT(drive.Log, ElementsAre("play 5 6"));
    player.nextbuttonClick();
    EXPECT_THAT(drive.Log, ElementsAre("play 5 6", "play 6 -"));

    // 4:30 long at 1:10 shows 3:20 left.
    drive.Track = 6;
    // The minutes are in the low byte and the seconds in the one above it, so the length below
    // reads as 4:30.
    drive.TrackTime = 10 << 8 | 1; // MSF 1:10
    drive.TrackLength = 30 << 8 | 4;
    player.ApplySettings({}, {1, "Normal"}, {});
    player.RefreshMediaMode();
    EXPECT_EQ(host.Shown.back(), HMS(0, 3, 20));

    player.nextbuttonClick(); // no number: nothing plays
    // The log still holds the two plays from before: an entry whose name has no track number sends
    // the drive no command.
    EXPECT_EQ(drive.Log.size(), 2u);
}

TEST_F(PlaylistPlayerTest, EjectReloadsTheEditedListAndPlaysItsFirstEntryWhenPlaying) {
    SetList({"a.wav", "b.wav", "c.wav"});
    PlayersPeer::MediaIndex(player) = 2;
    player.playbuttonClick();
    // Runs in the middle of the eject click, as the real editor would, and rewrites the list file
    // before the player reads it again.
    host.Editor = [&] { folder.Write("playlist.tmp", "x.wav\r\ny.wav\r\n"); };
    // Only x.wav has to exist, because y.wav is never reached in this test.
    folder.Write("x.wav", "");
    player.ejectbuttonClick();
    EXPECT_THAT(player.Playlist(), ElementsAre("x.wav", "y.wav"));
    // The index was 2, and the new list starts from its first entry. That file is opened and
    // played at once because the player was playing when eject was pressed.
    EXPECT_EQ(player.MediaIndex(), 0);
    EXPECT_EQ(files.Log.back(), "play");
    EXPECT_EQ(files.Log[files.Log.size() - 2], "open x.wav");
    EXPECT_EQ(State(), 3);
}

TEST_F(PlaylistPlayerTest, EnteringTheModeReloadsTheListOnlyWhileIdle) {
    host.MediaMode = false;
    SetList({"a.wav", "b.wav", "c.wav"});
    PlayersPeer::MediaIndex(player) = 2;
    folder.Write("playlist.tmp", "x.wav\n");
    // Entering the mode from idle reads the list file. Nothing is started, so it does not matter
    // that x.wav was never written.
    player.PlayerClick();
    EXPECT_THAT(player.Playlist(), ElementsAre("x.wav"));
    EXPECT_EQ(player.MediaIndex(), 0); // past the end of the shorter list

    host.MediaMode = false;
    // Setting the state directly makes the player count as playing without any device. A reload
    // now would take the list away from under the file that plays, so y.wav must not appear.
    PlayersPeer::MediaPlayState(player) = msPlayingList;
    folder.Write("playlist.tmp", "y.wav\n");
    player.PlayerClick();
    EXPECT_THAT(player.Playlist(), ElementsAre("x.wav"));
}

TEST_F(PlaylistPlayerTest, ASingleFilePlaysAloneAtTheCurrentEntry) {
    SetList({"a.wav", "b.wav", "c.wav", "d.wav"});
    PlayersPeer::MediaIndex(player) = 2;
    player.playbuttonClick();
    folder.Write("new.wav", "");
    player.PlaySingleFile("new.wav");
    // The file is inserted at index 2, the current entry, and "c.wav" with all that follows moves
    // back by one; no entry is overwritten.
    EXPECT_THAT(player.Playlist(), ElementsAre("a.wav", "b.wav", "new.wav", "c.wav", "d.wav"));
    EXPECT_EQ(State(), 2);
    EndFile();
    // When the file ends, the player stops there with the file still open and the index still on
    // it. The last log line is the play of new.wav itself, so c.wav was not started.
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(player.MediaIndex(), 2);
    EXPECT_EQ(files.Log.back(), "play");

    // With closing turned on, the end of the single file leads to state 0 and a "close" instead of
    // state 1.
    player.ApplySettings({}, {}, {2, true});
    player.PlaySingleFile("new.wav");
    EndFile();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(files.Log.back(), "close");

    // A missing file is reported by the caption, not by an exception.
    player.PlaySingleFile("missing.wav");
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(host.TrackCaption, "File not found");
}

TEST_F(PlaylistPlayerTest, AListFilePlaysFromItsFolderAndAnUnreadableOneChangesNothing) {
    ::mkdir("lists", 0700);
    ::mkdir("lists/sub", 0700);
    folder.Write("lists/a.wav", "");
    folder.Write("lists/sub/b.wav", "");
    folder.Write("lists/party.m3u", "#EXTM3U\r\na.wav\r\nsub/b.wav\r\n");
    const std::string list = (folder.Path() / "lists/party.m3u").string();
    player.PlayListFile(list);
    EXPECT_EQ(player.Playlist().size(), 2u);
    EXPECT_EQ(files.Log.back(), "play");
    EndFile();
    // The second entry opens only because its name was joined to the folder of the list: the file
    // was written to lists/sub, not to the working folder itself.
    EXPECT_THAT(files.Log, ElementsAre("open a.wav", "play", "close", "open b.wav", "play"));

    // The exception must come before the current list is given up, so the two entries loaded above
    // are still there.
    EXPECT_THROW(player.PlayListFile("lists/none.m3u"), std::runtime_error);
    EXPECT_EQ(player.Playlist().size(), 2u);
}

// A new list handed over stops the file that plays before its MP3 starts.
TEST_F(PlaylistPlayerTest, ANewListStopsTheFileThatPlays) {
    folder.Write("song.mp3", "");
    folder.Write("songs.m3u", "song.mp3\n");
    SetList({"a.wav", "b.wav"});
    player.playbuttonClick();
    player.PlayListFile("songs.m3u");
    // The MP3 goes to the decoder and not to a file device, so this log ends with the close of
    // a.wav. Without that close both files would sound at once.
    EXPECT_THAT(files.Log, ElementsAre("open a.wav", "play", "close"));
    EXPECT_THAT(decoder.Calls(), ::testing::HasSubstr("Open(song.mp3,0,none)"));
    EXPECT_EQ(State(), 3);
}

TEST_F(PlaylistPlayerTest, TheCDPlayerTakesOverPlaybackAndTheDecoder) {
    SetList({"a.mp3"});
    player.playbuttonClick();
    // Unlike ReleaseMediaPlayer, which leaves a playing MP3 alone, this call ends playback and
    // unloads the decoder even in the middle of a file.
    player.ReleaseForCDPlayer(true);
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(player.DecoderLoaded());
}

} // namespace
