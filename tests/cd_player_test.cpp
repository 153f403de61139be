// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_device.h"
#include "media/media_time.h"
#include "players/cd_player.h"
#include "players/cd_player_host.h"
#include "players/random.h"
#include "tests/fake_cd_drive.h"
#include "tests/players_peer.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Stands in for the window: it counts what the player asks for and keeps the times drawn.
// EnterCDPlayerMode sets CDMode and no method clears it, so a test that wants a clock mode clears
// it by hand.
struct FakeHost final : CDPlayerHost {
    bool CDMode = false;
    int LabelUpdates = 0;
    int Shutdowns = 0;
    int MediaEnded = 0;
    int Changes = 0;
    std::vector<TClockTime> Shown;

    bool InCDPlayerMode() const override { return CDMode; }
    void PrepareCDPlayerMode() override {}
    void EndMediaPlayback() override { ++MediaEnded; }
    void DisableCDPlayerItem() override {}
    void EnterCDPlayerMode() override { CDMode = true; }
    void DrawSmallDisplay(TClockTime time, std::uint8_t style) override {
        // The style is checked at each draw, so a wrong one fails whichever test caused it.
        EXPECT_EQ(style, 11);
        Shown.push_back(time);
    }
    void UpdateModeLabels() override { ++LabelUpdates; }
    void RequestShutdown() override { ++Shutdowns; }
    void PlayerChanged() override { ++Changes; }
};

class CDPlayerTest : public ::testing::Test {
protected:
    // The driver works on `drive`, so a test steers the device by changing its fields and reads
    // the commands it got from its log.
    CDPlayerTest() { media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive)); }

    // Enters the CD Player mode with the drive as it is; the log and the display start empty
    // after it.
    void Enter() {
        cd.CDPlayer1Click();
        drive.Log.clear();
        host.Shown.clear();
    }
    // The slow tick as the window runs it in the CD Player mode or a clock mode.
    void SlowTick() {
        // Playback is followed first and the mode refreshed after it. A paused disc has state 2,
        // so it is followed too, and FollowCDPlayback itself must leave it alone.
        if (cd.CDPlayState() != 0)
            cd.FollowCDPlayback();
        if (host.CDMode)
            cd.RefreshCDMode();
    }
    // The playing track reaches its end position, and the device stops by itself.
    void EndTrack() {
        // Without a playing track there is no end to reach. A failure here leaves this helper but
        // not the calling test, so loops around it need a limit of their own.
        ASSERT_EQ(drive.Mode, mpPlaying);
        drive.Mode = mpStopped;
        SlowTick();
    }
    // Positions count from 1 and slot 0 is not part of the order: with three tracks it lies in
    // slots 1 to 3.
    std::vector<std::uint8_t> Order() {
        const auto& slots = PlayersPeer::TrackOrder(cd);
        return {slots.begin() + 1, slots.begin() + 1 + cd.TrackCount()};
    }

    FakeDrive drive;
    MediaSystem media;
    TMediaPlayer player{media};
    TRandom random;
    FakeHost host;
    TCDPlayer cd{media, player, random, host};
};

TEST(RandomTest, FollowsTheSequenceOfItsSeed) {
    TRandom random;
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(random.RandomBelow(1000));
    // The fixed numbers pin both the generator's steps and the scaling to the range.
    EXPECT_THAT(draws, ElementsAre(0, 31, 861, 202, 272));
    TRandom large(0xFFFFFFFFu);
    // For a range of 2^32 - 1 the upper half is the 32-bit number drawn less one: 0xF7F77BFC gives
    // 0xF7F77BFB. A product cut to 32 bits would fail here.
    EXPECT_EQ(large.RandomBelow(0xFFFFFFFFu), 0xF7F77BFBu); // the upper half of a 64-bit product
}

TEST_F(CDPlayerTest, ShuffledOrdersArePermutationsWithZerosAfterThem) {
    Enter();
    cd.ApplySettings({.Shuffle = true});
    // From the smallest disc to the 99 tracks an order can hold. Entering laid out three tracks,
    // so the run with one must also clear slots 2 and 3.
    for (unsigned tracks : {1u, 5u, 40u, 99u}) {
        drive.Tracks = tracks;
        for (int run = 0; run < 20; ++run) {
            cd.BuildTrackOrder();
            auto order = Order();
            std::sort(order.begin(), order.end());
            // Sorting hides the shuffle: a permutation gives exactly 1 to `tracks`, while a track
            // lost or doubled breaks the match.
            std::vector<std::uint8_t> all(tracks);
            std::iota(all.begin(), all.end(), 1);
            ASSERT_EQ(order, all) << tracks;
            const auto& slots = PlayersPeer::TrackOrder(cd);
            ASSERT_TRUE(std::all_of(slots.begin() + 1 + tracks, slots.end(),
                                    [](std::uint8_t slot) { return slot == 0; }));
        }
    }
}

// A draw of 0 is taken as 1: with two tracks both draws name slot 1, so the order is always
// reversed.
TEST_F(CDPlayerTest, TwoShuffledTracksAlwaysSwap) {
    Enter();
    cd.ApplySettings({.Shuffle = true});
    drive.Tracks = 2;
    // An even shuffle would swap ten times in a row once in 1024 tries. The order must also start
    // from 1, 2 at each build, since swapping the last result would give 1, 2 back every second
    // time.
    for (int run = 0; run < 10; ++run) {
        cd.BuildTrackOrder();
        ASSERT_THAT(Order(), ElementsAre(2, 1));
    }
}

TEST_F(CDPlayerTest, EnteringWhileTrackFivePlaysMakesItTheFirst) {
    drive.Tracks = 8;
    drive.Mode = mpPlaying;
    drive.Track = 5;
    Enter();
    // Track 5 trades places with the track in slot 1, so track 1 is played fifth and none is lost.
    EXPECT_THAT(Order(), ElementsAre(5, 2, 3, 4, 1, 6, 7, 8));
    EXPECT_EQ(cd.OrderPos(), 1);
    EXPECT_EQ(cd.CDPlayState(), 1);
    EXPECT_EQ(host.MediaEnded, 1); // the media player gave up the device and its decoder
    EXPECT_EQ(player.TimeFormat(), tfTMSF);
    EXPECT_TRUE(drive.Log.empty()) << "the playing track is not started again";
    // When it ends the rest of the order follows.
    EndTrack();
    // An entry names the start and the end: from track 2 up to track 3.
    EXPECT_THAT(drive.Log, ElementsAre("play 2 3"));
}

TEST_F(CDPlayerTest, MoreThanNinetyNineTracksUseTheFirstNinetyNine) {
    drive.Tracks = 120;
    Enter();
    EXPECT_EQ(cd.TrackCount(), 99);
    // Slot 100 follows the last one used and must stay 0 although the disc has a track 100.
    EXPECT_EQ(PlayersPeer::TrackOrder(cd)[100], 0);
    // Set directly to save 98 presses; the next one must wrap to 1 and not go on to 100.
    PlayersPeer::OrderPos(cd) = 99;
    cd.nextbuttonClick();
    EXPECT_EQ(cd.OrderPos(), 1);
}

// Passes is the setting and PassesPlayed what it should give: without Repeat the setting is
// ignored, and 0 passes still play the order once.
struct RepeatCase {
    bool Repeat;
    std::uint8_t Passes;
    int PassesPlayed;
};

TEST_F(CDPlayerTest, RepeatPlaysTheSameOrderForTheSetPassesThenShutsDownOnce) {
    for (const RepeatCase c :
         {RepeatCase{false, 2, 1}, {true, 0, 1}, {true, 1, 1}, {true, 2, 2}, {true, 3, 3}}) {
        // The cast prints the passes as a number; a std::uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << c.Repeat << " " << int(c.Passes));
        // The fresh host has its counts at 0 and CDMode off, so each case enters the mode from
        // outside.
        host = {};
        drive.Mode = mpStopped;
        cd.ApplySettings({.Repeat = c.Repeat, .RepeatPasses = c.Passes, .Shutdown = true});
        Enter();
        cd.playbuttonClick();
        // A clock mode shows while the disc plays on.
        host.CDMode = false;
        int ends = 0;
        // The longest case ends 3 x 3 = 9 tracks, so the limit of 20 is met just by a repeat that
        // never stops.
        while (cd.CDPlayState() == 1 && ends < 20) {
            // Checked before each end, the last one included: the shutdown may not come while a
            // track still plays.
            EXPECT_EQ(host.Shutdowns, 0);
            EndTrack();
            ++ends;
        }
        EXPECT_EQ(ends, 3 * c.PassesPlayed);
        EXPECT_EQ(host.Shutdowns, 1);
        SlowTick();
        EXPECT_EQ(host.Shutdowns, 1);
        std::vector<std::string> plays{"play 1 2", "play 2 3", "play 3 -"};
        std::vector<std::string> expected;
        for (int pass = 0; pass < c.PassesPlayed; ++pass)
            expected.insert(expected.end(), plays.begin(), plays.end());
        // Two passes give the three plays twice over, with no stop between them, as the device
        // stops by itself at each end.
        EXPECT_EQ(drive.Log, expected);
        EXPECT_EQ(cd.OrderPos(), 1);
    }
}

TEST_F(CDPlayerTest, NextAndPreviousWrapAndOnlyMoveWhileStopped) {
    drive.Tracks = 4;
    Enter();
    // With four tracks the position goes from 1 back to 4, then on to 1 and 2.
    cd.prevbuttonClick();
    EXPECT_EQ(cd.OrderPos(), 4);
    cd.nextbuttonClick();
    EXPECT_EQ(cd.OrderPos(), 1);
    cd.nextbuttonClick();
    EXPECT_EQ(cd.OrderPos(), 2);
    EXPECT_TRUE(drive.Log.empty());
    // Each of the three moves draws the display once, though nothing plays.
    EXPECT_EQ(host.Shown.size(), 3u);
    // The play button starts the track moved to.
    cd.playbuttonClick();
    EXPECT_THAT(drive.Log, ElementsAre("play 2 3"));
}

// The disc's last track has no end position: one set by an earlier move must not stand in.
TEST_F(CDPlayerTest, TheLastTrackReachedWhileStoppedPlaysToTheEndOfTheDisc) {
    drive.Tracks = 4;
    Enter();
    cd.nextbuttonClick();
    cd.nextbuttonClick();
    cd.nextbuttonClick();
    cd.playbuttonClick();
    cd.stopbuttonClick();
    // From track 4 this wraps to track 1, which has an end, and the next press goes back to 4. An
    // end kept from that detour would stand in the second play in place of the dash.
    cd.nextbuttonClick();
    cd.prevbuttonClick();
    cd.playbuttonClick();
    EXPECT_THAT(drive.Log, ElementsAre("play 4 -", "stop", "play 4 -"));
}

TEST_F(CDPlayerTest, PauseResumesAPausedDeviceAndNextWhilePausedPlays) {
    Enter();
    cd.playbuttonClick();
    cd.pausebuttonClick();
    EXPECT_EQ(cd.CDPlayState(), 2);
    // The second press must send "resume"; a new play would start the track from its beginning.
    cd.pausebuttonClick();
    EXPECT_EQ(cd.CDPlayState(), 1);
    cd.pausebuttonClick();
    // Unlike a move on a stopped disc, this one stops the device and starts track 2 at once, so
    // the state goes from 2 to 1.
    cd.nextbuttonClick();
    EXPECT_EQ(cd.CDPlayState(), 1);
    EXPECT_THAT(drive.Log, ElementsAre("play 1 2", "pause", "resume", "pause", "stop", "play 2 3"));
    // A paused CD is never advanced by the slow tick.
    cd.pausebuttonClick();
    drive.Log.clear();
    SlowTick();
    EXPECT_TRUE(drive.Log.empty());
}

TEST_F(CDPlayerTest, EachChangeOfWhatPlaysIsToldAndAQuietSlowTickTellsNothing) {
    Enter();
    for (const auto& [name, step] : kButtonsInTurn) {
        // Set back before each button, so that one button's report cannot cover for another that
        // stays silent.
        host.Changes = 0;
        (cd.*step)();
        EXPECT_GT(host.Changes, 0) << name;
    }
    host.Changes = 0;
    for (int tick = 0; tick < 5; ++tick)
        SlowTick();
    EXPECT_EQ(host.Changes, 0) << "the track plays on";
    // EndTrack needs a playing device, so the buttons in turn must end with a track playing.
    EndTrack();
    EXPECT_GT(host.Changes, 0) << "the next track";
}

TEST_F(CDPlayerTest, PreviousWithoutADiscStaysInsideTheOrder) {
    drive.Mode = mpOpen;
    Enter();
    EXPECT_EQ(cd.TrackCount(), 0);
    // Wrapping from position 1 to the last of 0 tracks would give position 0, outside the order.
    // The position stays at 1, and track 0 stands for none.
    cd.prevbuttonClick();
    EXPECT_EQ(cd.OrderPos(), 1);
    EXPECT_EQ(cd.CurrentTrack(), 0);
}

TEST_F(CDPlayerTest, DoorOpenedWhilePlayingLeavesNoDiscAtTheNextSlowTick) {
    Enter();
    cd.playbuttonClick();
    // The device no longer plays, as at the end of a track, but the open door must end playback
    // and not lead on to track 2.
    drive.Mode = mpOpen;
    // Taken after the play button, so the rise below comes from the slow tick alone.
    const int labels = host.LabelUpdates;
    SlowTick();
    EXPECT_EQ(cd.CDPlayState(), 0);
    EXPECT_EQ(cd.TrackCount(), 0);
    EXPECT_GT(host.LabelUpdates, labels);
}

TEST_F(CDPlayerTest, EjectMovesTheDoorAndRebuildsTheOrder) {
    Enter();
    // One button works both ways: it opens a closed door and closes an open one. Each time the
    // order follows, to no tracks and back to three.
    cd.ejectbuttonClick();
    EXPECT_EQ(drive.Mode, mpOpen);
    EXPECT_EQ(cd.TrackCount(), 0);
    cd.ejectbuttonClick();
    EXPECT_EQ(drive.Mode, mpStopped);
    EXPECT_THAT(Order(), ElementsAre(1, 2, 3));
    EXPECT_THAT(drive.Log, ElementsAre("door open", "door closed"));
}

TEST_F(CDPlayerTest, AnInsertedDiscAutoplaysAtTheSlowTickThatFindsItReady) {
    cd.ApplySettings({.Autoplay = true});
    drive.Mode = mpOpen;
    Enter();
    SlowTick();
    EXPECT_TRUE(drive.Log.empty());
    drive.Mode = mpStopped; // door closed, disc read
    // Nothing plays yet, so the start comes from RefreshCDMode, which lays out the order and plays
    // within the same tick.
    SlowTick();
    EXPECT_THAT(Order(), ElementsAre(1, 2, 3));
    EXPECT_THAT(drive.Log, ElementsAre("play 1 2"));
    EXPECT_EQ(cd.CDPlayState(), 1);
}

TEST_F(CDPlayerTest, LeavingForAClockModeClosesTheDeviceOnlyWhenStopped) {
    Enter();
    cd.playbuttonClick();
    // While the disc plays the device stays open, so the music goes on behind the clock mode;
    // after the stop the same call closes it.
    cd.ReleaseCDPlayer();
    EXPECT_TRUE(player.IsOpen());
    cd.stopbuttonClick();
    cd.ReleaseCDPlayer();
    EXPECT_FALSE(player.IsOpen());
}

struct PositionCase {
    std::uint8_t DisplayMode;
    std::uint16_t Minute, Second;
};

TEST_F(CDPlayerTest, PositionInEachDisplayMode) {
    drive.Track = 2;
    drive.TrackTime = PackMSF(1, 10, 40);
    drive.TrackLength = PackMSF(4, 30, 0);
    drive.DiscTime = PackMSF(12, 5, 3);
    drive.DiscLength = PackMSF(40, 0, 0);
    PlayersPeer::OrderPos(cd) = 2;
    // Modes 0 and 2 show the time played of the track and the disc, 1 and 3 what is left. Frames
    // are dropped before subtracting: 4:30 - 1:10 gives 3:20, where counting the 40 frames would
    // give 3:19. Likewise 40:00 - 12:05 gives 27:55.
    for (const PositionCase c : {PositionCase{0, 1, 10}, {1, 3, 20}, {2, 12, 5}, {3, 27, 55}}) {
        cd.ApplySettings({.DisplayMode = c.DisplayMode});
        Enter();
        // Set again after entering, which lays out the order anew, so that the position matches
        // the drive's track 2.
        PlayersPeer::OrderPos(cd) = 2;
        host.Shown.clear();
        cd.ShowCDPosition();
        ASSERT_EQ(host.Shown.size(), 1u);
        const TClockTime shown = host.Shown[0];
        EXPECT_EQ(shown.Hour, 0);
        EXPECT_EQ(shown.Minute, c.Minute) << int(c.DisplayMode);
        EXPECT_EQ(shown.Second, c.Second) << int(c.DisplayMode);
        EXPECT_EQ(shown.Hundredth, 0);
        // Whatever format the times are read in, the player must be left in the one that entering
        // the mode sets.
        EXPECT_EQ(player.TimeFormat(), tfTMSF);
        host.CDMode = false;
    }
}

} // namespace
