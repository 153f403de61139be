// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/pixel_map.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Drives the button bar with mouse events and checks its pixels, its hovered and held state and
// the action that runs. A move finds the button from the column and the current set and draws it
// raised, or pressed while a mouse button is held; a release runs the action of the button under
// the mouse. The first tests go through the clock, whose clicks and ticks also change the bar. The
// last ones use the bar alone, with a host that records each click as a set and a button number.
// Many tests repaint first, to start without a highlight.
class ButtonBarTest : public ClockTest {
protected:
    // Fills the surface before any test reads it; the first test compares pixels without painting.
    ButtonBarTest() { app.RepaintSurface(app.ButtonBar().Surface()); }

    // '.' background, 'o' button face, 'L' light edge, 'D' dark edge, '#' glyph.
    std::string Map(int x0, int width) const {
        const TColor button = app.Colors().Button;
        // The 14 rows are the 13 of the button frames and the one below them that holds the focus
        // mark. A colour outside this list shows as '?', which no expected picture contains.
        return PixelMap(app.ButtonBar().Surface(), x0, 0, width, 14,
                        {{app.Colors().Background, '.'},
                         {button, 'o'},
                         {button | 0xF0F0F0, 'L'},
                         {button & 0x1F1F1F, 'D'},
                         {app.Colors().Buttontext, '#'}},
                        '?');
    }
    // Returns a copy, so that a picture taken before an event can be compared with the surface
    // after it.
    std::vector<TColor> Pixels() const {
        const auto pixels = app.ButtonBar().Surface().Pixels();
        return {pixels.begin(), pixels.end()};
    }
    // The row is fixed at 5, inside the frames, because these tests vary only the column.
    void Move(int x) { app.buttonsMouseMove(TMouseButton::mbLeft, x, 5); }
    void Down(int x, TMouseButton button = TMouseButton::mbLeft) {
        app.buttonsMouseDown(button, x, 5);
    }
    void Up(int x, TMouseButton button = TMouseButton::mbLeft) { app.buttonsMouseUp(button, x, 5); }
};

// The rows of a picture written as a raw string that starts and ends with a line break, joined
// as PixelMap joins them.
std::string Picture(std::string_view text) {
    // Drops one character at each end, so "\nab\n" becomes "ab". The text must hold both line
    // breaks: an empty one would make substr throw.
    return std::string(text.substr(1, text.size() - 2));
}

// At rest a button has no frame, just its glyph on the background: down, up, SLCT and SET, over
// the bar's full 97 columns.
const std::string kClockSetFlat = Picture(R"(
.................................................................................................
.................................................................................................
.......................................##..#.....##..###................##..####.###.............
......................................#..#.#....#..#..#................#..#.#.....#..............
...#########............#..............#...#....#.....#.................#...###...#..............
....#######............###..............#..#....#.....#..................#..#.....#..............
.....#####............#####...........#..#.#....#..#..#................#..#.#.....#..............
......###............#######...........##..####..##...#.................##..####..#..............
.......#............#########....................................................................
.................................................................................................
.................................................................................................
.................................................................................................
.................................................................................................
.................................................................................................
)");

// The second set at rest has six buttons: eject, play, stop, previous, pause and next.
const std::string kPlayerSetFlat = Picture(R"(
.................................................................................................
.................................................................................................
.................................................................................................
.......#..............#..............................#....#...........................#....#.....
......###.............###.............######.........#..###...........##..##..........###..#.....
.....#####............####............######.........#.####...........##..##..........####.#.....
....#######...........#####...........######.........######...........##..##..........######.....
...#########..........####............######.........#.####...........##..##..........####.#.....
......................##..............######.........#...##...........##..##..........##...#.....
...#########..........#..............................#....#...........................#....#.....
.................................................................................................
.................................................................................................
.................................................................................................
.................................................................................................
)");

TEST_F(ButtonBarTest, BothSetsAtRestAndTheSwitchBetweenThem) {
    EXPECT_EQ(Map(0, 97), kClockSetFlat);

    // This changes only the number of the set; the pixels of the old set stay until the bar is
    // cleared and painted.
    TClockPeer::SetButtonSet(app, 1); // as entering a player mode does
    app.ButtonBar().ClearButtonBar();
    app.ButtonBar().buttonsPaint();
    EXPECT_EQ(Map(0, 97), kPlayerSetFlat);

    Move(50); // a raised button must go too
    // The mode has to be a player mode for the next click to leave one, and so to switch the bar
    // back to set 0.
    TClockPeer::SetMode(app, cmCDPlayer);
    app.Alarm1Click();
    EXPECT_EQ(app.ButtonSet(), 0);
    EXPECT_EQ(Map(0, 97), kClockSetFlat);
}

TEST_F(ButtonBarTest, RaisedAndPressedLooks) {
    // Raised means light edges at the top and left and dark ones at the bottom and right, with the
    // corner pixels left in the background colour.
    app.ButtonBar().DrawButton(1, TButtonBar::blRaised);
    EXPECT_EQ(Map(0, 17), Rows({
                              ".LLLLLLLLLLLLLL..",
                              "Loooooooooooooo..",
                              "LooooooooooooooD.",
                              "LooooooooooooooD.",
                              "Loo#########oooD.",
                              "Looo#######ooooD.",
                              "Loooo#####oooooD.",
                              "Looooo###ooooooD.",
                              "Loooooo#oooooooD.",
                              "LooooooooooooooD.",
                              "LooooooooooooooD.",
                              "LooooooooooooooD.",
                              ".DDDDDDDDDDDDDD..",
                              ".................",
                          }));
    // Pressing swaps the light and dark edges and moves the glyph one pixel right and down: its
    // top row goes from row 4, column 3 to row 5, column 4.
    app.ButtonBar().DrawButton(1, TButtonBar::blPressed);
    EXPECT_EQ(Map(0, 17), Rows({
                              ".DDDDDDDDDDDDDD..",
                              "Doooooooooooooo..",
                              "DooooooooooooooL.",
                              "DooooooooooooooL.",
                              "DooooooooooooooL.",
                              "Dooo#########ooL.",
                              "Doooo#######oooL.",
                              "Dooooo#####ooooL.",
                              "Doooooo###oooooL.",
                              "Dooooooo#ooooooL.",
                              "DooooooooooooooL.",
                              "DooooooooooooooL.",
                              ".LLLLLLLLLLLLLL..",
                              ".................",
                          }));
    // Buttons 3 and 4 are 31 columns wide and touch, button 3 ending at column 63 and button 4
    // starting at 64. Drawing one must therefore leave the edge of the other intact.
    app.ButtonBar().DrawButton(3, TButtonBar::blPressed);
    app.ButtonBar().DrawButton(4, TButtonBar::blRaised);
    EXPECT_EQ(Map(33, 64), Rows({
                               ".DDDDDDDDDDDDDDDDDDDDDDDDDDDDD..LLLLLLLLLLLLLLLLLLLLLLLLLLLLL...",
                               "Dooooooooooooooooooooooooooooo.Looooooooooooooooooooooooooooo...",
                               "DoooooooooooooooooooooooooooooLLooooooo##oo####o###ooooooooooD..",
                               "Doooooo##oo#ooooo##oo###ooooooLLoooooo#oo#o#ooooo#oooooooooooD..",
                               "Dooooo#oo#o#oooo#oo#oo#oooooooLLooooooo#ooo###ooo#oooooooooooD..",
                               "Doooooo#ooo#oooo#ooooo#oooooooLLoooooooo#oo#ooooo#oooooooooooD..",
                               "Dooooooo#oo#oooo#ooooo#oooooooLLoooooo#oo#o#ooooo#oooooooooooD..",
                               "Dooooo#oo#o#oooo#oo#oo#oooooooLLooooooo##oo####oo#oooooooooooD..",
                               "Doooooo##oo####oo##ooo#oooooooLLoooooooooooooooooooooooooooooD..",
                               "DoooooooooooooooooooooooooooooLLoooooooooooooooooooooooooooooD..",
                               "DoooooooooooooooooooooooooooooLLoooooooooooooooooooooooooooooD..",
                               "DoooooooooooooooooooooooooooooLLoooooooooooooooooooooooooooooD..",
                               ".LLLLLLLLLLLLLLLLLLLLLLLLLLLLL..DDDDDDDDDDDDDDDDDDDDDDDDDDDDD...",
                               "................................................................",
                           }));
}

TEST_F(ButtonBarTest, EdgeColoursComeFromTheButtonColour) {
    struct Case {
        TColor Button, Light, Dark;
    };
    // The light edge is the button colour with 0xF0F0F0 set in it, the dark one what 0x1F1F1F
    // leaves of it. For 0x563412 that is 0xF6F4F2 and 0x161412. A white button gets a white light
    // edge, which cannot be told from its face.
    const Case cases[] = {{0x808080, 0xF0F0F0, 0x000000},
                          {0xFFFFFF, 0xFFFFFF, 0x1F1F1F},
                          {0x563412, 0xF6F4F2, 0x161412}};
    for (const Case& c : cases) {
        TClockPeer::Colors(app).Button = c.Button;
        app.ButtonBar().DrawButton(2, TButtonBar::blRaised);
        // The three points lie on the top edge, on the bottom edge and in the face of button 2,
        // clear of its glyph.
        EXPECT_EQ(app.ButtonBar().Surface().Pixel(18, 0), c.Light) << std::hex << c.Button;
        EXPECT_EQ(app.ButtonBar().Surface().Pixel(18, 12), c.Dark) << std::hex << c.Button;
        EXPECT_EQ(app.ButtonBar().Surface().Pixel(20, 2), c.Button) << std::hex << c.Button;
        app.ButtonBar().DrawButton(2, TButtonBar::blPressed);
        EXPECT_EQ(app.ButtonBar().Surface().Pixel(18, 0), c.Dark) << std::hex << c.Button;
        EXPECT_EQ(app.ButtonBar().Surface().Pixel(18, 12), c.Light) << std::hex << c.Button;
    }
}

TEST_F(ButtonBarTest, HitRangesAtTheirBoundaries) {
    struct Case {
        std::uint8_t Set;
        int X;
        std::uint8_t Button;
    };
    // Hit ranges are not the drawn frames. Column 16, the gap between the first two frames,
    // belongs to button 2, and in set 0 button 4 is hit from column 61 although its frame starts
    // at 64. Change one without the other only on purpose.
    const Case cases[] = {
        {0, -1, 0}, {0, 0, 1},  {0, 14, 1}, {0, 15, 2}, {0, 16, 2}, {0, 30, 2},
        {0, 31, 3}, {0, 60, 3}, {0, 61, 4}, {0, 63, 4}, {0, 90, 4}, {0, 91, 0},
        {0, 96, 0}, {1, 0, 1},  {1, 14, 1}, {1, 15, 2}, {1, 30, 2}, {1, 31, 3},
        {1, 47, 3}, {1, 48, 4}, {1, 63, 4}, {1, 64, 5}, {1, 79, 5}, {1, 80, 6},
        {1, 94, 6}, {1, 95, 0}, {1, -5, 0}, {2, 5, 0}, // no such set
    };
    for (const Case& c : cases) {
        TClockPeer::SetButtonSet(app, c.Set);
        app.ButtonBar().buttonsPaint(); // no highlight pending: the move starts afresh
        Move(c.X);
        EXPECT_EQ(app.ButtonBar().HoveredButton(), c.Button) << int(c.Set) << " at " << c.X;
    }
}

TEST_F(ButtonBarTest, HighlightFollowsTheMouse) {
    app.ButtonBar().buttonsPaint();
    Move(10);
    // Moving on to button 2 must also flatten button 1, which the picture shows without its frame.
    Move(20);
    EXPECT_EQ(Map(0, 33), Rows({
                              "..................LLLLLLLLLLLLLL.",
                              ".................Loooooooooooooo.",
                              ".................LooooooooooooooD",
                              ".................LooooooooooooooD",
                              "...#########.....Loooooo#oooooooD",
                              "....#######......Looooo###ooooooD",
                              ".....#####.......Loooo#####oooooD",
                              "......###........Looo#######ooooD",
                              ".......#.........Loo#########oooD",
                              ".................LooooooooooooooD",
                              ".................LooooooooooooooD",
                              ".................LooooooooooooooD",
                              "..................DDDDDDDDDDDDDD.",
                              ".................................",
                          }));
    // Kept to show that the next two moves draw nothing, neither in the gap nor beyond the last
    // button.
    const std::vector<TColor> raised = Pixels();
    Move(16); // the gap hits button 2: nothing changes
    Move(93); // off every button the highlight stays
    EXPECT_EQ(Pixels(), raised);
    EXPECT_EQ(app.ButtonBar().HoveredButton(), 2);

    app.ButtonBar().UnhoverButton(); // the mouse went on to the face or the volume bar
    EXPECT_EQ(app.ButtonBar().HoveredButton(), 0);
    EXPECT_EQ(Map(0, 97), kClockSetFlat);
}

TEST_F(ButtonBarTest, HeldButtonIsDrawnPressedWhereverTheMouseGoes) {
    app.ButtonBar().buttonsPaint();
    Down(20);
    EXPECT_TRUE(app.ButtonBar().ButtonHeld());
    // Column 17 is the left edge of button 2 and column 33 that of button 3. A dark left edge
    // means pressed, a light one raised and the background colour flat.
    EXPECT_EQ(app.ButtonBar().Surface().Pixel(17, 1), app.Colors().Button & 0x1F1F1F)
        << "button 2 pressed";
    Move(20);
    // The press is not tied to the button where it began: button 2 goes flat and button 3 takes
    // over the pressed look.
    Move(40);
    EXPECT_EQ(app.ButtonBar().Surface().Pixel(17, 1), app.Colors().Background) << "button 2 flat";
    EXPECT_EQ(app.ButtonBar().Surface().Pixel(33, 1), app.Colors().Button & 0x1F1F1F)
        << "button 3 pressed";
    EXPECT_EQ(app.ButtonBar().HoveredButton(), 3);
}

TEST_F(ButtonBarTest, ReleasePositionChoosesTheHandler) {
    // Puts the clock in stopwatch mode, where SET starts and stops the watch, so its state tells
    // which handler ran.
    app.Stopwatch1Click();
    app.ButtonBar().buttonsPaint();
    Down(40); // "SLCT", which would reset the stopped stopwatch
    Move(70);
    // Taken before the release, because the release resets the hovered button to 0 but leaves the
    // pressed look on the surface.
    const std::vector<TColor> beforeRelease = Pixels();
    Up(70); // "SET" starts it
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swRunning);
    EXPECT_FALSE(app.ButtonBar().ButtonHeld());
    EXPECT_EQ(app.ButtonBar().HoveredButton(), 0);
    EXPECT_EQ(Pixels(), beforeRelease) << "the release redraws nothing";

    Down(70, TMouseButton::mbRight);
    Up(70, TMouseButton::mbRight); // any mouse button: stops it
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swStopped);

    // The press is on SET each time, so a handler chosen by the press would start the watch; a
    // release off the buttons must run none.
    for (int x : {91, 96, -3, 200}) { // a captured release far off the buttons
        Down(70);
        Up(x);
        EXPECT_EQ(app.Stopwatch().StopwatchState(), swStopped) << x;
    }
}

TEST_F(ButtonBarTest, AHoldEndedWithoutAReleaseRunsNothing) {
    app.Stopwatch1Click();
    app.ButtonBar().buttonsPaint();
    Down(70); // "SET" held, then a popup takes the mouse
    Move(40);
    // Ends the hold as a release would, but runs no handler and paints the bar flat at once.
    app.EndButtonHold();
    EXPECT_FALSE(app.ButtonBar().ButtonHeld());
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swStopped) << "no handler runs";
    EXPECT_EQ(Map(0, 97), kClockSetFlat);
    Move(20);
    // The light left edge shows that the hold is really over, since a move during a hold would
    // draw the button pressed.
    EXPECT_EQ(app.ButtonBar().Surface().Pixel(17, 1), app.Colors().Button | 0xF0F0F0)
        << "raised, not pressed";
}

TEST_F(ButtonBarTest, HighlightGoesAboutThreeSecondsAfterTheLastMove) {
    struct Case {
        int Stamp;   // the face's seconds at the last move
        int GoneAt;  // the seconds of the first tick that finds the bar flat again
        int Minutes; // minutes passed by then
    };
    // The stamp is a second within the minute. Normally the highlight goes three seconds later, as
    // from 20 to 23. Stamps 58 and 59 both go at second 0 of the next minute, after two seconds
    // and one, because the seconds start again there.
    const Case cases[] = {{20, 23, 0}, {10, 13, 0}, {0, 3, 0}, {58, 0, 1}, {59, 0, 1}};
    app.FormActivate(); // the face, and with it FaceTime, follows the clock
    for (const Case& c : cases) {
        clock.Set(2025, 3, 1, 9, 30, c.Stamp);
        Tick();
        app.ButtonBar().buttonsPaint();
        Move(5);
        // The stamp comes from the face's seconds, not from the clock itself, which is why a tick
        // has to come between setting the clock and the move.
        ASSERT_EQ(app.ButtonBar().ButtonHoverSecond(), c.Stamp);
        TClockTime now;
        do {
            Tick();
            now = ClockTimeNow(clock);
            // Every case starts at minute 30, so this bound ends the loop if the highlight never
            // goes.
            ASSERT_LT(now.Minute, 32) << "highlight stamped at " << c.Stamp << " never went";
        } while (app.ButtonBar().ButtonHoverSecond() != 60);
        EXPECT_EQ(now.Second, c.GoneAt) << c.Stamp;
        EXPECT_EQ(now.Minute, 30 + c.Minutes) << c.Stamp;
        EXPECT_EQ(Map(0, 97), kClockSetFlat) << c.Stamp;
        EXPECT_EQ(app.ButtonBar().HoveredButton(), 1) << "reset lazily, by the next move";

        // The hovered button is still 1 at this point, yet the move draws it raised again, so an
        // unchanged button number alone must not suppress the drawing.
        Move(5); // the same button lights up again after the time-out
        EXPECT_EQ(app.ButtonBar().Surface().Pixel(1, 0), app.Colors().Button | 0xF0F0F0) << c.Stamp;
    }
}

} // namespace

namespace {

// A bar with a host that records the clicks it reports as the set and the button's number.
struct BarAlone {
    struct RecordingHost final : ButtonBarHost {
        void ButtonClick(std::uint8_t buttonSet, std::uint8_t index) override {
            Clicks.push_back({buttonSet, index});
        }
        std::vector<std::pair<int, int>> Clicks;
    } host;
    TColors colors;
    std::uint8_t buttonSet = 0;
    // The bar is built from the three members above it, so it must stay last. It follows later
    // changes of buttonSet, which is how the tests switch sets.
    TButtonBar bar{colors, buttonSet, host};
};

// The bar alone: a release over a button reports the set and the button's number, nothing else.
TEST(ButtonBarAlone, ReleaseReportsTheSetAndTheButtonUnderTheMouse) {
    BarAlone alone;
    // The names are bound by position, so they have to keep the order in which BarAlone declares
    // its members.
    auto& [host, colors, buttonSet, bar] = alone;
    // Pressed over button 1 and released over button 4, this reports only {0, 4}: the place of the
    // press does not count.
    bar.buttonsMouseDown(TMouseButton::mbLeft, 5, 5);
    bar.buttonsMouseUp(TMouseButton::mbLeft, 70, 5); // released over SET
    buttonSet = 1;
    bar.buttonsMouseDown(TMouseButton::mbLeft, 90, 5);
    bar.buttonsMouseUp(TMouseButton::mbLeft, 90, 5); // next
    bar.buttonsMouseUp(TMouseButton::mbLeft, 95, 5); // beyond the last hit column
    EXPECT_EQ(host.Clicks, (std::vector<std::pair<int, int>>{{0, 4}, {1, 6}}));
    EXPECT_FALSE(bar.ButtonHeld());
}

// What a screen reader and the keyboard reach: each button of a set by its name and frame, and
// its press, which does what a click does.
TEST(ButtonBarAlone, EachButtonOfASetHasItsNameFrameAndPress) {
    BarAlone alone;
    auto& [host, colors, buttonSet, bar] = alone;
    // Right is one past the last column, so button 3 of set 0 ends at 64 where button 4 begins.
    // Bottom is likewise 13 for rows 0 to 12.
    const struct {
        std::uint8_t Set;
        std::vector<std::string_view> Names;
        std::vector<int> Lefts, Rights;
    } sets[] = {
        {0, {"Down", "Up", "Select", "Set"}, {0, 17, 33, 64}, {16, 33, 64, 95}},
        {1,
         {"Eject", "Play", "Stop", "Previous", "Pause", "Next"},
         {0, 17, 33, 49, 65, 81},
         {16, 33, 49, 65, 81, 97}},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(int(set.Set));
        buttonSet = set.Set;
        // Both sets share one host, so clicks from the first would upset the count for the second.
        host.Clicks.clear();
        ASSERT_EQ(bar.ButtonCount(), set.Names.size());
        // Buttons are numbered from 1, as 0 means none, while the expected vectors start at index
        // 0.
        for (std::uint8_t i = 1; i <= bar.ButtonCount(); ++i) {
            EXPECT_EQ(bar.ButtonName(i), set.Names[i - 1u]);
            const TButtonBar::TButtonArea area = bar.ButtonArea(i);
            EXPECT_EQ(area.Left, set.Lefts[i - 1u]);
            EXPECT_EQ(area.Right, set.Rights[i - 1u]);
            EXPECT_EQ(area.Top, 0);
            EXPECT_EQ(area.Bottom, 13);
            bar.PressButton(i);
        }
        // Numbers just past the last button and 0 are pressed before the clicks are counted, so a
        // click reported for either makes the count too high.
        const std::uint8_t beyond = std::uint8_t(set.Names.size() + 1);
        EXPECT_EQ(bar.ButtonName(beyond), "");
        bar.PressButton(beyond);
        bar.PressButton(0);
        ASSERT_EQ(host.Clicks.size(), set.Names.size());
        for (std::size_t i = 0; i < host.Clicks.size(); ++i)
            EXPECT_EQ(host.Clicks[i], (std::pair<int, int>{set.Set, int(i + 1)}));
    }
}

// The keyboard's focus is a dotted line under the focused button, in the row below the frames;
// a set of fewer buttons moves it to its last one.
TEST(ButtonBarAlone, TheFocusMarkLiesUnderTheFocusedButton) {
    BarAlone alone;
    auto& [host, colors, buttonSet, bar] = alone;
    bar.ClearButtonBar();
    bar.buttonsPaint();
    // Reads only row 13, below the frames, as 'X' for the text colour and '.' for anything else.
    const auto markRow = [&] { return PixelMap(bar.Surface(), 0, 13, 97, 1, colors.Buttontext); };
    const std::string none(97, '.');
    EXPECT_EQ(markRow(), none);
    bar.SetFocusedButton(2);
    // The dots start one column inside the frame and take every second column: button 2 starts at
    // 17, so they lie at 18, 20 and so on up to 30.
    EXPECT_EQ(markRow(), std::string(18, '.') + "X.X.X.X.X.X.X." + std::string(65, '.'));
    // Comparing the whole row also shows that the mark under button 2 has been wiped.
    bar.SetFocusedButton(4);
    EXPECT_EQ(markRow(),
              std::string(65, '.') + "X.X.X.X.X.X.X.X.X.X.X.X.X.X.X" + std::string(3, '.'));
    EXPECT_EQ(bar.FocusedButton(), 4);

    buttonSet = 1;
    // Button 6 exists only in set 1; after the switch the focus has to fall back to button 4, the
    // last of set 0.
    bar.SetFocusedButton(6);
    buttonSet = 0; // as a mode switch does: cleared and painted in the other set
    bar.ClearButtonBar();
    bar.buttonsPaint();
    EXPECT_EQ(bar.FocusedButton(), 4);
    EXPECT_EQ(markRow(),
              std::string(65, '.') + "X.X.X.X.X.X.X.X.X.X.X.X.X.X.X" + std::string(3, '.'));
    // A focus of 0 means no button and removes the mark.
    bar.SetFocusedButton(0);
    EXPECT_EQ(markRow(), none);
}

} // namespace
