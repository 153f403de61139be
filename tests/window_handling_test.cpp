// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <climits>
#include <string>

namespace {

class WindowHandlingTest : public ClockTest {
protected:
    WindowHandlingTest() { IniSetFileName("clock.ini"); }

    // Drags the window with the left button so that its top-left corner ends at (left, top).
    void DragTo(int left, int top) {
        host.Cursor = {host.Window.X + 20, host.Window.Y + 10};
        app.plochaMouseDown(TMouseButton::mbLeft);
        host.Cursor = {left + 20, top + 10};
        app.plochaMouseMove();
        app.plochaMouseUp();
    }

    WorkingFolder folder;
};

TEST_F(WindowHandlingTest, DroppedNearAnEdgeTheWindowSnapsToIt) {
    struct Case {
        TPoint Dropped, Expected;
    };
    const Case cases[] = {
        {{10, 300}, {0, 300}},    {{-14, 300}, {0, 300}},   {{-15, 300}, {-15, 300}},
        {{860, 300}, {864, 300}}, {{849, 300}, {849, 300}}, {{878, 300}, {864, 300}},
        {{879, 300}, {879, 300}}, {{400, 14}, {400, 0}},    {{400, 15}, {400, 15}},
        {{400, 680}, {400, 693}}, {{5, 700}, {0, 693}},
    };
    // The usable area of the primary screen need not start at 0, 0: a panel above or on the
    // left, or another screen to the left of the primary one.
    for (const TPoint origin : {TPoint{0, 0}, TPoint{1280, 200}, TPoint{-1024, -300}}) {
        host.Screen = {origin.X, origin.Y, origin.X + 1024, origin.Y + 768};
        for (const Case& c : cases) {
            DragTo(origin.X + c.Dropped.X, origin.Y + c.Dropped.Y);
            const TPoint expected{origin.X + c.Expected.X, origin.Y + c.Expected.Y};
            EXPECT_EQ(host.Window.X, expected.X) << c.Dropped.X << "," << c.Dropped.Y;
            EXPECT_EQ(host.Window.Y, expected.Y) << c.Dropped.X << "," << c.Dropped.Y;
            EXPECT_EQ(folder.Read("clock.ini"),
                      "\r\n[Environment]\r\nCoordinates=" + std::to_string(expected.X) + "," +
                          std::to_string(expected.Y) + "\r\n");
        }
    }
}

TEST_F(WindowHandlingTest, FirstStartCentresTheWindowInThePrimaryScreensUsableArea) {
    host.Screen = {1280, 24, 2560, 1024};
    app.FormActivate();
    EXPECT_EQ(host.Window.X, 1280 + (1280 - 160) / 2);
    EXPECT_EQ(host.Window.Y, 24 + (1000 - 75) / 2);
}

// A stored place that no screen would show opens the window centred on the primary screen; a
// place beyond the primary screen's far edges brings it back flush with them.
TEST_F(WindowHandlingTest, StoredPositionsOpenOnAScreen) {
    struct Case {
        const char* Value;
        TPoint Expected;
    };
    const TPoint centred{(1024 - 160) / 2, (768 - 75) / 2};
    const Case cases[] = {
        {"-2147483648,-2147483648", centred},
        {"2147483647,2147483647", {1024 - 160, 768 - 75}},
        {"-1000,300", {-1000, 300}}, // on the screen left of the primary one
        {"-1439,300", {-1439, 300}}, // one column on it
        {"-1440,300", centred},
        {"100,-5000", centred},
        {"-100000,12", centred},
    };
    host.Screens.push_back({-1280, 0, 0, 1024});
    for (const Case& c : cases) {
        folder.Write("clock.ini", std::string("[Environment]\r\nCoordinates=") + c.Value + "\r\n");
        TClockPeer::SetWindowCentred(app); // as at start-up
        app.LoadSettings();
        EXPECT_EQ(host.Window.X, c.Expected.X) << c.Value;
        EXPECT_EQ(host.Window.Y, c.Expected.Y) << c.Value;
    }

    host.Screen = host.Screens[0] = {1280, 200, 2304, 968};
    folder.Write("clock.ini", "[Environment]\r\nCoordinates=3000,2000\r\n");
    app.LoadSettings();
    EXPECT_EQ(host.Window.X, 2304 - 160) << "the far edges of the primary screen's area";
    EXPECT_EQ(host.Window.Y, 968 - 75);
}

// Positions from the window system at the ends of the int range: nothing overflows (the
// sanitizer build checks), the window is kept within 16 bits, and the saved place opens on the
// screen again.
TEST_F(WindowHandlingTest, ADragFromAnExtremePositionStaysWithinSixteenBits) {
    host.Window = {INT_MIN, INT_MIN};
    host.Cursor = {10, 10};
    app.plochaMouseDown(TMouseButton::mbLeft);
    host.Cursor = {50, 50};
    app.plochaMouseMove();
    EXPECT_EQ(host.Window.X, -32768 + 40);
    EXPECT_EQ(host.Window.Y, -32768 + 40);
    host.Cursor = {INT_MAX, INT_MIN};
    app.plochaMouseMove();
    EXPECT_EQ(host.Window.X, 32767);
    EXPECT_EQ(host.Window.Y, -32768);
    app.plochaMouseUp();
    EXPECT_EQ(folder.Read("clock.ini"), "\r\n[Environment]\r\nCoordinates=32767,-32768\r\n");

    app.LoadSettings();
    EXPECT_EQ(host.Window.X, (1024 - 160) / 2) << "wholly above the screen: centred";
    EXPECT_EQ(host.Window.Y, (768 - 75) / 2);
}

TEST_F(WindowHandlingTest, TheWindowFollowsTheCursorPixelForPixel) {
    host.Window = {300, 300};
    host.Cursor = {310, 305};
    app.plochaMouseDown(TMouseButton::mbLeft);
    for (int step = 1; step <= 5; ++step) {
        host.Cursor = {310 - 100 * step, 305};
        app.plochaMouseMove();
        EXPECT_EQ(host.Window.X, 300 - 100 * step) << "may leave the screen";
    }
    app.plochaMouseUp();
    host.Cursor = {0, 0};
    app.plochaMouseMove();
    EXPECT_EQ(host.Window.X, -200) << "no drag after the release";
}

TEST_F(WindowHandlingTest, EveryReleaseSavesThePosition) {
    host.Window = {300, 200};
    app.plochaMouseUp();
    EXPECT_EQ(folder.Read("clock.ini"), "\r\n[Environment]\r\nCoordinates=300,200\r\n");
}

TEST_F(WindowHandlingTest, RightClickOpensTheModeMenuAtTheCursor) {
    host.Window = {300, 200};
    host.Cursor = {350, 220};
    app.plochaMouseDown(TMouseButton::mbRight);
    ASSERT_EQ(host.PoppedUp.size(), 1u);
    EXPECT_EQ(host.PoppedUp[0].Menu, &app.ModeMenu());
    EXPECT_EQ(host.PoppedUp[0].At.X, 350);
    EXPECT_EQ(host.PoppedUp[0].At.Y, 220);
    EXPECT_EQ(host.Window.X, 300);
}

TEST_F(WindowHandlingTest, MinimiseAndRestoreFromTheNotificationArea) {
    app.ApplicationRestore();
    host.Cursor = {host.Window.X + 5, host.Window.Y + 5};
    app.plochaMouseDown(TMouseButton::mbLeft);
    app.plochaDblClick();
    EXPECT_TRUE(host.Minimized);
    EXPECT_FALSE(app.Dragging());
    app.ApplicationMinimize(); // the platform reports the minimise
    EXPECT_FALSE(app.FaceUpdatesEnabled());
    app.Face().Surface().TakeDrawnArea();
    Tick(10);
    EXPECT_FALSE(app.Face().Surface().TakeDrawnArea()) << "no face drawn while minimised";

    app.TrayIcon1Click();
    EXPECT_FALSE(host.Minimized);
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    EXPECT_EQ(app.Face().FaceTime(), ClockTimeNow(clock));
    EXPECT_TRUE(app.Face().Surface().TakeDrawnArea()) << "the face is drawn at once";
}

// Without a notification area the window goes to the taskbar; the window manager or the taskbar
// brings it back, and the platform reports that.
TEST_F(WindowHandlingTest, RestoringByAnyMeansShowsTheTimeAtOnce) {
    app.FormActivate();
    host.Cursor = {host.Window.X + 5, host.Window.Y + 5};
    app.plochaMouseDown(TMouseButton::mbLeft);
    app.ApplicationMinimize();
    Tick(10);
    app.Face().Surface().TakeDrawnArea();
    app.ApplicationRestore();
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    EXPECT_FALSE(app.Dragging());
    EXPECT_EQ(app.Face().FaceTime(), ClockTimeNow(clock));
    EXPECT_TRUE(app.Face().Surface().TakeDrawnArea());
    const TClockTime shown = app.Face().FaceTime();
    Tick(4);
    EXPECT_NE(app.Face().FaceTime(), shown) << "the face goes on";
}

TEST_F(WindowHandlingTest, TheSessionEndsOnlyWhenItReallyEnds) {
    EXPECT_TRUE(app.WMQueryEndSession());
    EXPECT_EQ(host.Closes, 0) << "a session save is asked the same way and must not close";
    app.WMEndSession();
    EXPECT_EQ(host.Closes, 1);
}

} // namespace
