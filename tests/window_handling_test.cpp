#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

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
    for (const Case& c : cases) {
        DragTo(c.Dropped.X, c.Dropped.Y);
        EXPECT_EQ(host.Window.X, c.Expected.X) << c.Dropped.X << "," << c.Dropped.Y;
        EXPECT_EQ(host.Window.Y, c.Expected.Y) << c.Dropped.X << "," << c.Dropped.Y;
        EXPECT_EQ(folder.Read("clock.ini"),
                  "\r\n[Environment]\r\nCoordinates=" + std::to_string(c.Expected.X) + "," +
                      std::to_string(c.Expected.Y) + "\r\n");
    }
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
    EXPECT_EQ(host.PoppedUp[0].Menu, &app.PopupMenu1);
    EXPECT_EQ(host.PoppedUp[0].At.X, 350);
    EXPECT_EQ(host.PoppedUp[0].At.Y, 220);
    EXPECT_EQ(host.Window.X, 300);
}

TEST_F(WindowHandlingTest, MinimiseAndRestoreFromTheNotificationArea) {
    app.FaceUpdatesEnabled = true;
    host.Cursor = {host.Window.X + 5, host.Window.Y + 5};
    app.plochaMouseDown(TMouseButton::mbLeft);
    app.plochaDblClick();
    EXPECT_TRUE(host.Minimized);
    EXPECT_FALSE(app.Dragging);
    app.ApplicationMinimize(); // the platform reports the minimise
    EXPECT_FALSE(app.FaceUpdatesEnabled);
    app.Face().Surface().TakeDirty();
    Tick(10);
    EXPECT_FALSE(app.Face().Surface().TakeDirty()) << "no face drawn while minimised";

    app.TrayIcon1Click();
    EXPECT_FALSE(host.Minimized);
    EXPECT_TRUE(app.FaceUpdatesEnabled);
    Tick(4);
    EXPECT_TRUE(app.Face().Surface().TakeDirty());
}

TEST_F(WindowHandlingTest, EndOfSessionAgreesAndCloses) {
    EXPECT_TRUE(app.WMQueryEndSession());
    EXPECT_EQ(host.Closes, 1);
}

} // namespace
