// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/pixel_map.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Line = FakeMixer::Line;

// Drives the bar through the clock's own mouse functions against a fake mixer, and checks both
// ends: the calls the mixer recorded and the pixels painted.
class VolumeBarTest : public ClockTest {
protected:
    // The mixer step of start-up, then the bar painted as the window first shows it.
    void Start() {
        // The menu comes first because building it chooses the line shown; the paint then has a
        // caption and a level to draw. Tests that change the mixer's devices or lines do so before
        // calling Start.
        app.VolumeBar().BuildVolumeMenu();
        app.RepaintSurface(app.VolumeBar().Surface());
    }

    // The frame's area: 'o' border, '#' text, 'K' knob, '.' background.
    std::string Bar() const {
        // A pixel of any other colour becomes '?', so a stray colour fails the comparison as well
        // as a misplaced one.
        const TColors& c = app.Colors();
        return PixelMap(
            app.VolumeBar().Surface(), 0, 0, 61, 13,
            {{c.Volume, 'K'}, {c.Volumeborder, 'o'}, {c.Volumetext, '#'}, {c.Background, '.'}},
            '?');
    }

    // The knob's leftmost column, checked to be the whole knob: columns a..a+5 on rows 2 to 8,
    // a+1..a+4 on rows 1 and 9; -1 when the bar does not hold exactly that shape.
    int Knob() const {
        // Row 5 gives the left edge. If it has no knob pixel, left stays -1, the shape expected
        // below falls on columns 0 to 4, which are not in the knob's colour, and the result is -1.
        int left = -1;
        for (int x = 0; x < 61 && left < 0; ++x)
            if (app.VolumeBar().Surface().Pixel(x, 5) == app.Colors().Volume)
                left = x;
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 61; ++x) {
                const bool body = y >= 2 && y <= 8 && x >= left && x <= left + 5;
                const bool edge = (y == 1 || y == 9) && x >= left + 1 && x <= left + 4;
                // Compares both ways: a missing knob pixel and a knob-coloured pixel outside the
                // shape both fail.
                if ((app.VolumeBar().Surface().Pixel(x, y) == app.Colors().Volume) !=
                    (body || edge))
                    return -1;
            }
        }
        return left;
    }

    // The recorded writes in order. After the leading 0 come the line (-1 for the master,
    // otherwise its index from 0), the left and right levels and the mute; "write 0 -1 32767 32767
    // 0" sets the master to half and unmutes it.
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const std::string& call : mixer.Calls)
            if (call.starts_with("write"))
                writes.push_back(call);
        return writes;
    }

    // Only the move: it sets a volume when a left press inside the bar went before it and the
    // button has not been released.
    void Drag(int x) { app.volumeMouseMove(TMouseButton::mbLeft, x, 5); }
};

TEST_F(VolumeBarTest, WithoutMixerShowsNoMixerAndIgnoresTheMouse) {
    mixer.Devices = 0;
    Start();
    EXPECT_EQ(Bar(), Rows({
                         ".oooooooooooooooooooooooooooooooooooooooooooooooooooooooooo..",
                         "o..........................................................o.",
                         "o............#..#.........#..#..#..........................o.",
                         "o............##.#.........####.............................o.",
                         "o............##.#..##.....####.##..#..#..##..###...........o.",
                         "o............#.##.#..#....#..#..#...##..#.##.#..#..........o.",
                         "o............#.##.#..#....#..#..#...##..##...#.............o.",
                         "o............#..#..##.....#..#.###.#..#..##..#.............o.",
                         "o..........................................................o.",
                         "o..........................................................o.",
                         "o..........................................................o.",
                         ".oooooooooooooooooooooooooooooooooooooooooooooooooooooooooo..",
                         ".............................................................",
                     }));
    // A menu opened by the right click would fail the test at once.
    host.ChooseOnPopup = [](TPopupMenu&) { FAIL(); };
    app.volumeMouseDown(TMouseButton::mbRight, 30, 5);
    app.volumeMouseDown(TMouseButton::mbLeft, 30, 5);
    Drag(40);
    EXPECT_TRUE(host.PoppedUp.empty());
    EXPECT_EQ(mixer.Count("write"), 0);
}

TEST_F(VolumeBarTest, ShowsTheCaptionAndTheKnob) {
    Start();
    // The caption is MASTER, but the knob is drawn over it and at this level hides the R.
    EXPECT_EQ(Bar(), Rows({
                         ".oooooooooooooooooooooooooooooooooooooooooooooooooooooooooo..",
                         "o...........................KKKK...........................o.",
                         "o....#..#..##...##..###.###KKKKKK..........................o.",
                         "o....####.#..#.#..#..#..#..KKKKKK..........................o.",
                         "o....####.#..#..#....#..###KKKKKK..........................o.",
                         "o....#..#.####...#...#..#..KKKKKK..........................o.",
                         "o....#..#.#..#.#..#..#..#..KKKKKK..........................o.",
                         "o....#..#.#..#..##...#..###KKKKKK..........................o.",
                         "o..........................KKKKKK..........................o.",
                         "o...........................KKKK...........................o.",
                         "o..........................................................o.",
                         ".oooooooooooooooooooooooooooooooooooooooooooooooooooooooooo..",
                         ".............................................................",
                     }));
}

TEST_F(VolumeBarTest, KnobStandsAtTheLevelShown) {
    struct Case {
        int Left, Right, Column;
    };
    // The column is 2 + level * 50 / 65535, cut to a whole number. That makes 32768 and 32767 fall
    // on different columns: 25.0004 gives 27, and 24.9996 gives 26.
    const Case cases[] = {
        {0, 0, 2},          {32768, 32768, 27},
        {65535, 65535, 52}, {0, 65535, 26}, // two channels show their mean, 32767
        {65535, -1, 52},                    // a single channel shows its own level
        {-1, -1, 2},                        // no volume control
    };
    Start();
    for (const Case& c : cases) {
        mixer.Destinations[0].Master.Left = c.Left;
        mixer.Destinations[0].Master.Right = c.Right;
        // The levels were changed behind the bar's back, with no change reported, so it has to be
        // told to read and paint them.
        app.VolumeBar().volumePaint();
        EXPECT_EQ(Knob(), c.Column) << c.Left << ", " << c.Right;
    }
}

TEST_F(VolumeBarTest, DragSetsBothChannelsAndUnmutes) {
    struct Case {
        int X;
        std::vector<std::string> Writes;
        int Column;
    };
    // Columns 4 to 54 are the range of a drag, with the level (X - 4) * 65535 / 50, and the knob
    // is put at X - 2. At 3 and 55 nothing is written and the knob stays at 27. For X = 29 the
    // drag leaves the knob at 27, although a repaint at 32767 would put it at 26.
    const Case cases[] = {
        {3, {}, 27},
        {4, {"write 0 -1 0 0 0"}, 2},
        {29, {"write 0 -1 32767 32767 0"}, 27},
        {54, {"write 0 -1 65535 65535 0"}, 52},
        {55, {}, 27},
    };
    Start();
    for (const Case& c : cases) {
        // Starts every case muted at the middle, so an ignored drag can be told from one that
        // wrote: the first leaves Mute at 1, the second clears it.
        mixer.Destinations[0].Master = {"Master", "Master", 32768, 32768, 1};
        app.VolumeBar().volumePaint();
        // Forgets the calls made by the paint, leaving those of the drag.
        mixer.Calls.clear();
        app.volumeMouseDown(TMouseButton::mbLeft, c.X, 5);
        Drag(c.X);
        app.volumeMouseUp(TMouseButton::mbLeft, c.X, 5);

        EXPECT_EQ(Writes(), c.Writes) << c.X;
        EXPECT_EQ(mixer.Destinations[0].Master.Mute, c.Writes.empty() ? 1 : 0) << c.X;
        EXPECT_EQ(Knob(), c.Column) << c.X;
    }
}

TEST_F(VolumeBarTest, OnlyMovesWithTheLeftButtonHeldSetTheVolume) {
    Start();
    Drag(10); // no button went down
    app.volumeMouseDown(TMouseButton::mbMiddle, 10, 5);
    Drag(10);
    app.volumeMouseDown(TMouseButton::mbLeft, 10, 5); // a click without a move
    app.volumeMouseUp(TMouseButton::mbLeft, 10, 5);
    // The release has ended the drag, so this move must be ignored like the first one.
    Drag(20);
    EXPECT_EQ(mixer.Count("write"), 0);
    EXPECT_EQ(Knob(), 27);
}

TEST_F(VolumeBarTest, RightClickOpensTheMenuAtTheCursorAndAChoiceShowsThatLine) {
    mixer = FakeMixer::WithVolumeControl(
        0, {{"Wave", "Wave", 32768, 32768, 0}, {"CD Audio", "CD", 65535, 65535, 1}});
    Start();
    host.Cursor = {700, 500};
    host.ChooseOnPopup = [](TPopupMenu& menu) { menu.Items()[2]->OnClick(); };
    app.volumeMouseDown(TMouseButton::mbRight, 30, 5);

    ASSERT_EQ(host.PoppedUp.size(), 1u);
    EXPECT_EQ(host.PoppedUp[0].Menu, &app.VolumeBar().PopupMenu2());
    EXPECT_EQ(host.PoppedUp[0].At.X, 700);
    EXPECT_EQ(host.PoppedUp[0].At.Y, 500);
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 2);
    // The knob shows the level of 65535 although the line is muted.
    EXPECT_EQ(Knob(), 52);
    // Draws the expected caption on a canvas of its own with the bar's font, so the comparison
    // does not depend on the shapes of the letters. The 40 columns from 5 end before the knob at
    // 52.
    Canvas caption(40, 9);
    caption.Brush = app.Colors().Background;
    caption.FillRect(0, 0, 40, 9);
    caption.Font = app.VolumeBar().Surface().Font;
    caption.TextOut(0, 0, "CD Audio");
    EXPECT_EQ(PixelMap(app.VolumeBar().Surface(), 5, 1, 40, 9, app.Colors().Volumetext),
              PixelMap(caption, 0, 0, 40, 9, app.Colors().Volumetext));

    mixer.Calls.clear();
    app.volumeMouseDown(TMouseButton::mbLeft, 4, 5);
    Drag(4);
    EXPECT_EQ(mixer.Calls, std::vector<std::string>{"write 0 1 0 0 0"});
}

TEST_F(VolumeBarTest, LockedLineSnapsBackWhenTheMixerReportsAChange) {
    Start();
    // Level 15 is the top of the lock's scale, 15 * 4369 = 65535.
    ASSERT_TRUE(app.VolumeBar().AddMixerLock("MASTER", 15));
    app.volumeMouseDown(TMouseButton::mbLeft, 4, 5);
    Drag(4);
    // The lock does not stop the drag itself; the line stays at 0 until the mixer's change is
    // delivered.
    EXPECT_EQ(mixer.Destinations[0].Master.Left, 0);
    EXPECT_EQ(Knob(), 2);

    // Delivery goes on to the change that the lock's own write causes, which finds the line at its
    // level and writes nothing more.
    EXPECT_EQ(mixer.DeliverChanges(), 2); // the drag's change, then the lock's
    EXPECT_EQ(mixer.ReadLevels(0, MixerMasterLine), (TMixerLevels{65535, 65535, 0}));
    EXPECT_EQ(Knob(), 52);
}

TEST_F(VolumeBarTest, LocksWriteOnlyLinesAwayFromTheirLevelAndKeepTheMute) {
    struct Case {
        Line Locked;
        int Level; // 0..15
        std::vector<std::string> Writes;
    };
    // Level 5 is 5 * 4369 = 21845. One step away is enough for a write, and so is one channel of
    // two. The write carries the same level for both channels, even for a line with a single one,
    // and passes the mute on as it was, be it 1, 0 or -1.
    const Case cases[] = {
        {{"Mic", "Mic", 21845, -1, -1}, 5, {}},
        {{"Mic", "Mic", 21844, -1, -1}, 5, {"write 0 0 21845 21845 -1"}},
        {{"Wave", "Wave", 21845, 21845, 1}, 5, {}},
        {{"Wave", "Wave", 21845, 0, 1}, 5, {"write 0 0 21845 21845 1"}},
        {{"Wave", "Wave", 0, 21845, 0}, 5, {"write 0 0 21845 21845 0"}},
        {{"Wave", "Wave", -1, -1, 0},
         0,
         {"write 0 0 0 0 0"}}, // no volume control: the write changes nothing
    };
    for (const Case& c : cases) {
        mixer = FakeMixer::WithVolumeControl(32768, {c.Locked});
        // A new clock for each case, so that locks from earlier cases do not add their own writes.
        TClock fresh{Services()};
        fresh.VolumeBar().BuildVolumeMenu();
        ASSERT_TRUE(fresh.VolumeBar().AddMixerLock(c.Locked.Name, c.Level));
        // Applies the lock as a reported change would; the delivery that follows would bring out a
        // second write if the lock did not settle.
        fresh.VolumeBar().MixerControlChange();
        mixer.DeliverChanges(); // a lock settles with its first write

        EXPECT_EQ(Writes(), c.Writes) << c.Locked.Left << ", " << c.Locked.Right;
    }
}

} // namespace

namespace {

// The bar as a screen reader and the keyboard see it: a level of 0 to 100 of the line shown,
// set as a drag sets it.
TEST(VolumeBarAlone, ItsLevelInPercentBothWays) {
    TColors colors;
    FakeMixer mixer = FakeMixer::WithVolumeControl(32768);
    FakeWindowHost host;
    TVolumeBar bar(colors, mixer, host);
    EXPECT_EQ(bar.LineCaption(), std::nullopt); // before the menu is built: no line
    EXPECT_EQ(bar.VolumePercent(), 0);
    bar.BuildVolumeMenu();
    EXPECT_EQ(bar.LineCaption(), "MASTER");
    // 32768 of 65535 is just over half and reads as 50.
    EXPECT_EQ(bar.VolumePercent(), 50);

    // Setting cuts and reading rounds: 30 percent is 19660.5, written as 19660, which is 29.999
    // percent and reads as 30 again. Values outside 0 to 100 are taken to the nearer end, so 130
    // writes the full level and -5 writes 0.
    const struct {
        int Percent;
        std::string Write;
        int Read;
    } cases[] = {{30, "write 0 -1 19660 19660 0", 30},
                 {100, "write 0 -1 65535 65535 0", 100},
                 {0, "write 0 -1 0 0 0", 0},
                 {130, "write 0 -1 65535 65535 0", 100},
                 {-5, "write 0 -1 0 0 0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Percent);
        // Muted first, so the 0 at the end of the write is seen to unmute the line.
        mixer.Destinations[0].Master.Mute = 1;
        mixer.Calls.clear();
        bar.SetVolumePercent(c.Percent);
        EXPECT_EQ(mixer.Calls, std::vector<std::string>{c.Write});
        EXPECT_EQ(mixer.Destinations[0].Master.Mute, 0);
        EXPECT_EQ(bar.VolumePercent(), c.Read);
    }
    // The knob stands where a repaint at that level puts it.
    bar.SetVolumePercent(50);
    // Taken before the repaint, so that it shows where setting the level alone put the knob.
    const std::string knob = PixelMap(bar.Surface(), 0, 5, 61, 1, colors.Volume);
    bar.volumePaint();
    EXPECT_EQ(knob, PixelMap(bar.Surface(), 0, 5, 61, 1, colors.Volume));
    // 50 percent is written as 32767, one below the level at the start, so the knob stands at
    // column 26 and not 27.
    EXPECT_EQ(knob, std::string(26, '.') + "XXXXXX" + std::string(29, '.'));

    mixer.Devices = 0;
    // A second bar on the same mixer, now without devices: setting a level must not reach the
    // mixer at all.
    TVolumeBar without(colors, mixer, host);
    without.BuildVolumeMenu();
    mixer.Calls.clear();
    without.SetVolumePercent(40);
    EXPECT_TRUE(mixer.Calls.empty());
}

// The keyboard's focus is a dotted line under the bar's border, kept by a repaint.
TEST(VolumeBarAlone, TheFocusMarkLiesUnderTheBar) {
    TColors colors;
    FakeMixer mixer = FakeMixer::WithVolumeControl(32768);
    FakeWindowHost host;
    TVolumeBar bar(colors, mixer, host);
    bar.BuildVolumeMenu();
    // Row 13 lies below the 13 rows of the bar, and all 65 columns are read so that a mark running
    // past the border would show.
    const auto markRow = [&] { return PixelMap(bar.Surface(), 0, 13, 65, 1, colors.Volumetext); };
    std::string marked = ".";
    // The dots fall on the odd columns, 1 to 57; column 58 and the six after it stay empty, which
    // makes 65 characters.
    for (int x = 1; x <= 58; ++x)
        marked += x % 2 ? 'X' : '.';
    marked += std::string(6, '.');
    bar.SetFocused(true);
    EXPECT_EQ(markRow(), marked);
    bar.Surface().Brush = colors.Background; // the platform's repaint
    // Wipes the mark with the rest of the surface, so the next check holds only if volumePaint
    // draws it again from the focus it remembers.
    bar.Surface().FillRect(0, 0, 65, 15);
    bar.volumePaint();
    EXPECT_EQ(markRow(), marked);
    // Losing the focus clears the row by itself, with no repaint in between.
    bar.SetFocused(false);
    EXPECT_EQ(markRow(), std::string(65, '.'));
}

} // namespace
