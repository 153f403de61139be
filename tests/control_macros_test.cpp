// SPDX-License-Identifier: GPL-3.0-or-later
// The remote-control macros against a clock on stand-in services: which line and which
// characters of it are read, what each command does, and the errors that end a macro.
#include "tests/clock_fixture.h"
#include "tests/fake_cd_drive.h"
#include "tests/working_folder.h"

#include <gmock/gmock.h>

namespace {

using Lines = std::vector<std::string>;

// The scripted drive, until the test takes it away.
class RemovableCDDriver final : public MediaDriver {
public:
    // Keeps a reference, so the FakeDrive must outlive this driver and whatever it opens.
    explicit RemovableCDDriver(FakeDrive& drive) : drive_(drive) {}
    TMediaError Open(const std::string& name, std::unique_ptr<MediaDevice>& device) override {
        // A temporary FakeCDDriver does the opening on the shared drive, so what is played ends up
        // in the one Log the tests read. When Removed is set, the call returns before touching
        // `device`.
        return Removed ? meHardware : FakeCDDriver(drive_).Open(name, device);
    }
    // Read anew at each Open, so a test can take the drive away after the clock has already found
    // it.
    bool Removed = false;

private:
    FakeDrive& drive_;
};

// A clock in a fresh folder that holds a list file, and a drive with a disc of 14 tracks.
struct MacroClock : ClockServicesFixture {
    // The body runs once all members, the clock included, are built. The driver is therefore added
    // to a clock that already exists, and CheckCDAvailable has to follow AddDriver for the clock
    // to find it.
    explicit MacroClock(bool withDrive = true) {
        std::filesystem::create_directory(folder.Path() / "lists");
        // Only the list is written; neither of the wav files it names exists, which is why the
        // tests expect "File not found" once an entry is played.
        folder.Write("lists/party.m3u", "a.wav\r\nsub/b.wav\r\n");
        // Track12 is thus on the disc and Track20 is not.
        drive.Tracks = 14;
        if (withDrive)
            media.AddDriver("cdaudio", driver);
        app.CDPlayer().CheckCDAvailable();
    }
    std::string At(std::string_view path) const {
        return folder.Path().string() + "/" + std::string(path);
    }
    // The mode label comes first, the track label second.
    std::pair<std::string, std::string> Labels() const {
        return {std::string(app.SecondaryDisplay().ModeLabel().Caption()),
                std::string(app.SecondaryDisplay().TrackLabel().Caption())};
    }

    WorkingFolder folder;
    // Must stand before `driver`, whose initializer binds a reference to it. The clock, declared
    // last, is destroyed first, while the folder and the drive still exist.
    FakeDrive drive;
    std::shared_ptr<RemovableCDDriver> driver = std::make_shared<RemovableCDDriver>(drive);
    TClock app{Services()};
};

// What a macro did: nothing, a list file, a single file, or a track of the disc.
struct Expected {
    enum { Nothing, List, Single, Track } Effect;
    std::string Path{};  // of the single file, in the test's folder
    // 0 means the macro picks no track, and the order's first position is expected instead.
    unsigned Number = 0; // of the track
};

TEST(ControlMacros, TheCommandIsTheFirstLinesFirstThreeCharacters) {
    struct Case {
        const char* Name;
        Lines Macro; // "@" stands for the test's folder
        Expected Result;
    };
    const Case cases[] = {
        {"list file", {"m3u @/lists/party.m3u"}, {Expected::List}},
        {"media file", {"mmd @/x.wav"}, {Expected::Single, "x.wav"}},
        {"any separator", {"mmd+@/x.wav"}, {Expected::Single, "x.wav"}},
        {"first line only", {"mmd @/x.wav", "m3u @/lists/party.m3u"}, {Expected::Single, "x.wav"}},
        {"capitals", {"MMD @/x.wav"}, {Expected::Nothing}},
        {"leading space", {" mmd @/x.wav"}, {Expected::Nothing}},
        {"empty first line", {"", "mmd @/x.wav"}, {Expected::Nothing}},
        {"short", {"mm"}, {Expected::Nothing}},
        {"no line", {}, {Expected::Nothing}},
        {"other command", {"wav @/x.wav"}, {Expected::Nothing}},
        {"track file", {"cda /media/cdrom/Track12.cda"}, {Expected::Track, "", 12}},
        {"track file, no folder", {"cda Track03.cda"}, {Expected::Track, "", 3}},
        {"only the name counts", {"cda /Track02.d/Track05.cda"}, {Expected::Track, "", 5}},
        {"track not on the disc: the position stays",
         {"cda Track20.cda"},
         {Expected::Track, "", 0}},
        {"one digit", {"cda /media/cdrom/Track2.cda"}, {Expected::Nothing}},
        {"no digits", {"cda /media/cdrom/TrackAB.cda"}, {Expected::Nothing}},
        {"short name", {"cda /media/Trk"}, {Expected::Nothing}},
        {"sign", {"cda /media/cdrom/Track+2.cda"}, {Expected::Nothing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MacroClock fresh;
        // Shuffling separates a track's number from its position in the order, so a macro that
        // chose position 12 instead of track 12 would normally be noticed.
        fresh.app.CDPlayer().ApplySettings({.Shuffle = true});
        Lines macro = c.Macro;
        // Only the first "@" of a line is replaced, and lines without one stay as they are.
        for (std::string& line : macro)
            if (const auto at = line.find('@'); at != std::string::npos)
                line.replace(at, 1, fresh.folder.Path().string());
        // A macro that is ignored is no error either: the "Nothing" cases also return no text.
        EXPECT_EQ(fresh.app.controlExecuteMacro(macro), std::nullopt);
        const TPlaylistPlayer& media = fresh.app.MediaPlayer();
        const TCDPlayer& cd = fresh.app.CDPlayer();
        switch (c.Result.Effect) {
        case Expected::Nothing:
            EXPECT_EQ(fresh.app.CurrentMode(), cmAlarm);
            EXPECT_THAT(media.Playlist(), ::testing::IsEmpty());
            EXPECT_THAT(fresh.drive.Log, ::testing::IsEmpty());
            break;
        case Expected::List:
            EXPECT_EQ(fresh.app.CurrentMode(), cmMediaPlayer);
            // The list's relative entries are resolved against the folder of the list, so "a.wav"
            // becomes "lists/a.wav" in the test's folder.
            EXPECT_THAT(media.Playlist(), ::testing::ElementsAre(fresh.At("lists/a.wav"),
                                                                 fresh.At("lists/sub/b.wav")));
            EXPECT_EQ(media.MediaIndex(), 0);
            EXPECT_EQ(fresh.Labels().second, "File not found");
            break;
        case Expected::Single:
            EXPECT_EQ(fresh.app.CurrentMode(), cmMediaPlayer);
            // Guards the indexing below. A failed ASSERT leaves the whole test, so the remaining
            // cases would not run.
            ASSERT_LT(media.MediaIndex(), media.Playlist().size());
            EXPECT_EQ(media.Playlist()[media.MediaIndex()], fresh.At(c.Result.Path));
            EXPECT_EQ(fresh.Labels().second, "File not found") << "the entry was played";
            break;
        case Expected::Track: {
            EXPECT_EQ(fresh.app.CurrentMode(), cmCDPlayer);
            EXPECT_EQ(cd.CDPlayState(), 1);
            if (c.Result.Number != 0)
                EXPECT_EQ(cd.CurrentTrack(), c.Result.Number);
            else
                EXPECT_EQ(cd.OrderPos(), 1) << "the first position of the new order";
            // Asked of the player because the shuffled order decides the track when Track20 is
            // requested. The space after the number in the log check keeps "play 1 " from matching
            // "play 12 ".
            const std::string playing = std::to_string(cd.CurrentTrack());
            ASSERT_FALSE(fresh.drive.Log.empty());
            EXPECT_TRUE(fresh.drive.Log.back().starts_with("play " + playing + " "))
                << fresh.drive.Log.back();
            // With track 12 at position 7, the labels would read "CD - 7 of 14" and "TRACK 12".
            EXPECT_EQ(fresh.Labels(),
                      std::make_pair("CD - " + std::to_string(cd.OrderPos()) + " of 14",
                                     "TRACK " + playing));
            break;
        }
        }
    }
}

TEST(ControlMacros, TrackFilesNeedACDDevice) {
    MacroClock fresh(false);
    // Without this precondition, the unchanged mode below would prove nothing about a missing
    // device.
    ASSERT_FALSE(fresh.app.CDPlayer().CDAvailable());
    EXPECT_EQ(fresh.app.controlExecuteMacro({"cda /media/cdrom/Track02.cda"}), std::nullopt);
    EXPECT_EQ(fresh.app.CurrentMode(), cmAlarm);
    EXPECT_THAT(fresh.host.Messages, ::testing::IsEmpty());
}

// An error ends the macro and is its answer; the window shows it in its message box later, so
// the clock itself shows nothing.
TEST(ControlMacros, AnErrorEndsTheMacroAndIsReturned) {
    // Built with the drive present, so the availability check has already run when Removed is set
    // and the failure first appears while the macro runs.
    MacroClock fresh;
    // The drive was there at start-up and is gone now.
    fresh.driver->Removed = true;
    TClock& app = fresh.app;
    EXPECT_EQ(app.controlExecuteMacro({"cda /media/cdrom/Track02.cda"}),
              std::string(MediaErrorText(meHardware)));
    EXPECT_EQ(app.CurrentMode(), cmAlarm);
    EXPECT_EQ(app.CDPlayer().CDPlayState(), 0) << "nothing after the error ran";

    // The same clock is used again, so this also shows that a failed macro does not keep the next
    // one from running. Only the presence of an error text is checked, not its wording.
    const std::optional<std::string> unreadable =
        app.controlExecuteMacro({"m3u " + fresh.At("lists/missing.m3u")});
    ASSERT_TRUE(unreadable);
    EXPECT_FALSE(unreadable->empty());
    EXPECT_THAT(app.MediaPlayer().Playlist(), ::testing::IsEmpty());
    EXPECT_THAT(fresh.host.Messages, ::testing::IsEmpty());
}

} // namespace
