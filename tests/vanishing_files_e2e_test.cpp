// SPDX-License-Identifier: GPL-3.0-or-later
// The real program while what it plays goes away under it: a list's folder removed (a drive
// unmounted) while its first file plays, a file replaced by something that cannot be read, and
// the disc image removed while a track plays. Each ends as the player ends a file or track it
// cannot play, and the clock goes on.
#include "tests/remote_play.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

using namespace remote_play;

using VanishingFiles = RemotePlay;
using VanishingDisc = RemotePlayOfADisc;

// The first file plays on from what is open; the second is not found, and the list stops there.
TEST_F(VanishingFiles, TheListsFolderIsRemovedWhileItPlays) {
    Tone("drive/a.wav", 300, 3);
    Tone("drive/b.wav", 500, 30);
    Text("drive/list.m3u", "a.wav\nb.wav\n");
    ASSERT_EQ(Send("m3u " + Path("drive/list.m3u").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(300); }, 30));
    fs::remove_all(Path("drive"));

    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 2 of 2", "File not found"); }, 15));
    EXPECT_TRUE(Eventually([&] { return SilentForASecond(); }, 10));
    EXPECT_TRUE(ShowsTheTime());
}

// Replaced between entries by a pipe that nothing writes to (refused at once with the player's
// error) or by a folder (not found): the list stops.
TEST_F(VanishingFiles, TheNextFileIsReplacedByOneThatCannotBeRead) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        fs::remove_all(Path("b.wav"));
        Tone("a.wav", 300, 2);
        Tone("b.wav", 500, 30);
        Text("list.m3u", "a.wav\nb.wav\n");
        ASSERT_EQ(Send("m3u " + Path("list.m3u").string()).Status, 0);
        ASSERT_TRUE(Eventually([&] { return Hears(300); }, 30));
        fs::remove(Path("b.wav"));
        if (pipe)
            ASSERT_EQ(mkfifo(Path("b.wav").c_str(), 0600), 0);
        else
            fs::create_directory(Path("b.wav"));

        if (pipe) {
            EXPECT_TRUE(Eventually([&] { return !Messages().isEmpty(); }, 15)) << "no message";
            QThread::sleep(3); // the face goes on while the message is open
        } else {
            EXPECT_TRUE(
                Eventually([&] { return Shows("MPlayer - 2 of 2", "File not found"); }, 15));
        }
        EXPECT_TRUE(ShowsTheTime());
        EXPECT_TRUE(Eventually([&] { return SilentForASecond(); }, 10));
        CloseMessages();
        ASSERT_TRUE(Eventually([&] { return Messages().isEmpty(); }));
    }
}

// The track plays on from the open image; a play after the image has gone fails, as does each
// track the player goes on to, silently, and the clock goes on.
TEST_F(VanishingDisc, TheDiscImageIsRemovedWhileATrackPlays) {
    ASSERT_EQ(Send("cda Track12.cda").Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(Hertz(12)); }, 30));
    fs::remove(Path("disc.bin"));
    fs::remove(Path("disc.cue"));
    QThread::sleep(2);
    EXPECT_TRUE(Hears(Hertz(12)));

    Mouse({44, 64}, {"click", "1"}); // stop
    Mouse({21, 64}, {"click", "1"}); // play
    EXPECT_TRUE(Eventually([&] { return SilentForASecond(); }, 10));
    EXPECT_TRUE(ShowsTheTime());
    EXPECT_TRUE(Messages().isEmpty());
}

} // namespace
