// SPDX-License-Identifier: GPL-3.0-or-later
// The Media Player mode in the clock: the labels that follow the list, the list playing on behind
// a clock mode, the CD Player taking over, and errors reaching the message box.
#include "tests/clock_fixture.h"
#include "tests/fake_cd_drive.h"
#include "tests/fake_media_files.h"
#include "tests/working_folder.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// The fake files outlive the clock, whose media player closes the file still open as it goes.
struct WithFakeFiles {
    FakeFiles files;
};

class MediaPlayerModeTest : protected WithFakeFiles, public ClockTest {
protected:
    MediaPlayerModeTest() {
        media.AddDriver("waveaudio", std::make_shared<FakeFileDriver>(files), {"wav"});
        folder.Write("a.wav", "");
        folder.Write("b.wav", "");
        folder.Write("playlist.tmp", "a.wav\r\nb.wav\r\nmissing.wav\r\n");
    }
    std::pair<std::string, std::string> Labels() {
        return {std::string(app.SecondaryDisplay().ModeLabel().Caption()),
                std::string(app.SecondaryDisplay().TrackLabel().Caption())};
    }
    // The playing file ends and the next slow tick notices it.
    void EndFile() {
        files.Mode = mpStopped;
        Tick(9);
    }
    std::pair<std::string, std::string> Shown(const char* mode, const char* track) {
        return {mode, track};
    }

    WorkingFolder folder;
};

TEST_F(MediaPlayerModeTest, TheLabelsFollowTheListInTheModeAndBehindTheAlarm) {
    ModeMenuItem(app, "Media Player").OnClick();
    ASSERT_EQ(app.CurrentMode(), cmMediaPlayer);
    EXPECT_TRUE(ModeMenuItem(app, "Media Player").Checked);
    EXPECT_EQ(app.ButtonSet(), 1);
    EXPECT_EQ(Labels(), Shown("MPlayer - 1 of 3", "a"));
    app.PlayerButtonClick(&TPlayerButtons::playbuttonClick);
    EndFile();
    EXPECT_EQ(Labels(), Shown("MPlayer - 2 of 3", "b"));

    ModeMenuItem(app, "Alarm").OnClick(); // the list goes on behind the clock mode
    EXPECT_EQ(Labels(), Shown("ALARM", "b"));
    EndFile();
    EXPECT_EQ(Labels().second, "File not found");
    EXPECT_EQ(app.MediaPlayer().MediaPlayState(), 0);
}

TEST_F(MediaPlayerModeTest, TheCDPlayerEndsTheList) {
    FakeDrive drive;
    media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive));
    ModeMenuItem(app, "Media Player").OnClick();
    app.PlayerButtonClick(&TPlayerButtons::playbuttonClick);
    ModeMenuItem(app, "CD Player").OnClick();
    EXPECT_EQ(app.CurrentMode(), cmCDPlayer);
    EXPECT_EQ(app.MediaPlayer().MediaPlayState(), 0);
    EXPECT_EQ(files.Log.back(), "close");
}

// The disc playing behind the Alarm mode stops when the Media Player takes the device, and the
// slow tick no longer follows it on the wave file's device.
TEST_F(MediaPlayerModeTest, TheMediaPlayerStopsADiscPlayingBehindAClockMode) {
    FakeDrive drive;
    media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive));
    ModeMenuItem(app, "CD Player").OnClick();
    app.PlayerButtonClick(&TPlayerButtons::playbuttonClick);
    ModeMenuItem(app, "Alarm").OnClick();
    ModeMenuItem(app, "Media Player").OnClick();
    EXPECT_EQ(app.CDPlayer().CDPlayState(), 0);
    EXPECT_EQ(drive.Log.back(), "stop");
    app.PlayerButtonClick(&TPlayerButtons::playbuttonClick);
    EndFile();
    EXPECT_THAT(files.Log, ElementsAre("open a.wav", "play", "close", "open b.wav", "play"));
    EXPECT_EQ(Labels(), Shown("MPlayer - 2 of 3", "b"));
}

TEST_F(MediaPlayerModeTest, PlayErrorsReachTheMessageBoxAndChangeNothing) {
    folder.Write("song.mp3", "");
    folder.Write("playlist.tmp", "song.mp3\r\n");
    ModeMenuItem(app, "Media Player").OnClick();
    app.PlayerButtonClick(&TPlayerButtons::playbuttonClick); // no decoder library beside the tests
    EXPECT_THAT(host.Messages, ElementsAre("Can't load MPEG library"));
    EXPECT_EQ(app.MediaPlayer().MediaPlayState(), 0);
    EXPECT_FALSE(app.MediaPlayer().DecoderLoaded());
}

TEST_F(MediaPlayerModeTest, BinaryAndHugeListsLoadWithoutHarm) {
    std::string binary(4096, '\xFF');
    binary[100] = '\n';
    binary[2000] = '\0';
    const std::pair<std::string, std::size_t> lists[] = {
        {binary, 2},
        {std::string(1'000'000, '\n'), 1'000'000},         // a million empty entries
        {std::string(1 << 20, 'x') + "\r\n" + "a.wav", 2}, // a line of a megabyte
    };
    for (const auto& [text, entries] : lists) {
        folder.Write("playlist.tmp", text);
        ModeMenuItem(app, "Alarm").OnClick();
        ModeMenuItem(app, "Media Player").OnClick();
        EXPECT_EQ(app.MediaPlayer().Playlist().size(), entries);
        app.PlayerButtonClick(&TPlayerButtons::playbuttonClick);
        app.PlayerButtonClick(&TPlayerButtons::nextbuttonClick);
        app.PlayerButtonClick(&TPlayerButtons::prevbuttonClick);
        Tick(9);
        EXPECT_TRUE(host.Messages.empty());
    }
    EXPECT_EQ(Labels().first, "MPlayer - 1 of 2");
}

} // namespace
