#include "tests/clock_fixture.h"
#include "tests/pixel_map.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

class ButtonBarTest : public ClockTest {
protected:
    ButtonBarTest() { app.RepaintSurface(app.buttons); }

    // '.' background, 'o' button face, 'L' light edge, 'D' dark edge, '#' glyph.
    std::string Map(int x0, int width) const {
        const TColor button = app.Colors.Button;
        return PixelMap(app.buttons, x0, 0, width, 14,
                        {{app.Colors.Background, '.'},
                         {button, 'o'},
                         {button | 0xF0F0F0, 'L'},
                         {button & 0x1F1F1F, 'D'},
                         {app.Colors.Buttontext, '#'}},
                        '?');
    }
    std::vector<TColor> Pixels() const {
        const auto pixels = app.buttons.Pixels();
        return {pixels.begin(), pixels.end()};
    }
    void Move(int x) { app.buttonsMouseMove(TMouseButton::mbLeft, x, 5); }
    void Down(int x, TMouseButton button = TMouseButton::mbLeft) {
        app.buttonsMouseDown(button, x, 5);
    }
    void Up(int x, TMouseButton button = TMouseButton::mbLeft) { app.buttonsMouseUp(button, x, 5); }
};

// The rows of a picture written as a raw string that starts and ends with a line break, joined
// as PixelMap joins them.
std::string Picture(std::string_view text) {
    return std::string(text.substr(1, text.size() - 2));
}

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

    app.ButtonSet = 1; // as entering a player mode does
    app.ClearButtonBar();
    app.buttonsPaint();
    EXPECT_EQ(Map(0, 97), kPlayerSetFlat);

    Move(50); // a raised button must go too
    app.CurrentMode = cmCDPlayer;
    app.Alarm1Click();
    EXPECT_EQ(app.ButtonSet, 0);
    EXPECT_EQ(Map(0, 97), kClockSetFlat);
}

TEST_F(ButtonBarTest, RaisedAndPressedLooks) {
    app.DrawButton(1, TClock::blRaised);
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
    app.DrawButton(1, TClock::blPressed);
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
    app.DrawButton(3, TClock::blPressed);
    app.DrawButton(4, TClock::blRaised);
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
    const Case cases[] = {{0x808080, 0xF0F0F0, 0x000000},
                          {0xFFFFFF, 0xFFFFFF, 0x1F1F1F},
                          {0x563412, 0xF6F4F2, 0x161412}};
    for (const Case& c : cases) {
        app.Colors.Button = c.Button;
        app.DrawButton(2, TClock::blRaised);
        EXPECT_EQ(app.buttons.Pixel(18, 0), c.Light) << std::hex << c.Button;
        EXPECT_EQ(app.buttons.Pixel(18, 12), c.Dark) << std::hex << c.Button;
        EXPECT_EQ(app.buttons.Pixel(20, 2), c.Button) << std::hex << c.Button;
        app.DrawButton(2, TClock::blPressed);
        EXPECT_EQ(app.buttons.Pixel(18, 0), c.Dark) << std::hex << c.Button;
        EXPECT_EQ(app.buttons.Pixel(18, 12), c.Light) << std::hex << c.Button;
    }
}

TEST_F(ButtonBarTest, HitRangesAtTheirBoundaries) {
    struct Case {
        std::uint8_t Set;
        int X;
        std::uint8_t Button;
    };
    const Case cases[] = {
        {0, -1, 0}, {0, 0, 1},  {0, 14, 1}, {0, 15, 2}, {0, 16, 2}, {0, 30, 2},
        {0, 31, 3}, {0, 60, 3}, {0, 61, 4}, {0, 63, 4}, {0, 90, 4}, {0, 91, 0},
        {0, 96, 0}, {1, 0, 1},  {1, 14, 1}, {1, 15, 2}, {1, 30, 2}, {1, 31, 3},
        {1, 47, 3}, {1, 48, 4}, {1, 63, 4}, {1, 64, 5}, {1, 79, 5}, {1, 80, 6},
        {1, 94, 6}, {1, 95, 0}, {1, -5, 0}, {2, 5, 0}, // no such set
    };
    for (const Case& c : cases) {
        app.ButtonSet = c.Set;
        app.buttonsPaint(); // no highlight pending: the move starts afresh
        Move(c.X);
        EXPECT_EQ(app.HoveredButton, c.Button) << int(c.Set) << " at " << c.X;
    }
}

TEST_F(ButtonBarTest, HighlightFollowsTheMouse) {
    app.buttonsPaint();
    Move(10);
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
    const std::vector<TColor> raised = Pixels();
    Move(16); // the gap hits button 2: nothing changes
    Move(93); // off every button the highlight stays
    EXPECT_EQ(Pixels(), raised);
    EXPECT_EQ(app.HoveredButton, 2);

    app.UnhoverButton(); // the mouse went on to the face or the volume bar
    EXPECT_EQ(app.HoveredButton, 0);
    EXPECT_EQ(Map(0, 97), kClockSetFlat);
}

TEST_F(ButtonBarTest, HeldButtonIsDrawnPressedWhereverTheMouseGoes) {
    app.buttonsPaint();
    Down(20);
    EXPECT_TRUE(app.ButtonHeld);
    EXPECT_EQ(app.buttons.Pixel(17, 1), app.Colors.Button & 0x1F1F1F) << "button 2 pressed";
    Move(20);
    Move(40);
    EXPECT_EQ(app.buttons.Pixel(17, 1), app.Colors.Background) << "button 2 flat";
    EXPECT_EQ(app.buttons.Pixel(33, 1), app.Colors.Button & 0x1F1F1F) << "button 3 pressed";
    EXPECT_EQ(app.HoveredButton, 3);
}

TEST_F(ButtonBarTest, ReleasePositionChoosesTheHandler) {
    app.Stopwatch1Click();
    app.buttonsPaint();
    Down(40); // "SLCT", which would reset the stopped stopwatch
    Move(70);
    const std::vector<TColor> beforeRelease = Pixels();
    Up(70); // "SET" starts it
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swRunning);
    EXPECT_FALSE(app.ButtonHeld);
    EXPECT_EQ(app.HoveredButton, 0);
    EXPECT_EQ(Pixels(), beforeRelease) << "the release redraws nothing";

    Down(70, TMouseButton::mbRight);
    Up(70, TMouseButton::mbRight); // any mouse button: stops it
    EXPECT_EQ(app.Stopwatch().StopwatchState(), swStopped);

    for (int x : {91, 96, -3, 200}) { // a captured release far off the buttons
        Down(70);
        Up(x);
        EXPECT_EQ(app.Stopwatch().StopwatchState(), swStopped) << x;
    }
}

TEST_F(ButtonBarTest, HighlightGoesAboutThreeSecondsAfterTheLastMove) {
    struct Case {
        int Stamp;   // the face's seconds at the last move
        int GoneAt;  // the seconds of the first tick that finds the bar flat again
        int Minutes; // minutes passed by then
    };
    const Case cases[] = {{20, 23, 0}, {10, 13, 0}, {0, 3, 0}, {58, 0, 1}, {59, 0, 1}};
    app.FormActivate(); // the face, and with it FaceTime, follows the clock
    for (const Case& c : cases) {
        clock.Set(2025, 3, 1, 9, 30, c.Stamp);
        Tick();
        app.buttonsPaint();
        Move(5);
        ASSERT_EQ(app.ButtonHoverSecond, c.Stamp);
        TClockTime now;
        do {
            Tick();
            now = ClockTimeNow(clock);
            ASSERT_LT(now.Minute, 32) << "highlight stamped at " << c.Stamp << " never went";
        } while (app.ButtonHoverSecond != 60);
        EXPECT_EQ(now.Second, c.GoneAt) << c.Stamp;
        EXPECT_EQ(now.Minute, 30 + c.Minutes) << c.Stamp;
        EXPECT_EQ(Map(0, 97), kClockSetFlat) << c.Stamp;
        EXPECT_EQ(app.HoveredButton, 1) << "reset lazily, by the next move";

        Move(5); // the same button lights up again after the time-out
        EXPECT_EQ(app.buttons.Pixel(1, 0), app.Colors.Button | 0xF0F0F0) << c.Stamp;
    }
}

} // namespace
