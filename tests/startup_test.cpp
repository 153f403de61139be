// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <string>

namespace {

class StartupTest : public ClockTest {
protected:
    // Built after the base fixture and destroyed before it. The tests write clock.ini into it
    // before they call FormActivate, which is when the settings take effect.
    WorkingFolder folder;
};

TEST_F(StartupTest, FirstStartWithoutSettings) {
    app.FormActivate();
    // With a 160 x 75 window on a 1024 x 768 screen this is 432, and the vertical position is 346,
    // as integer division drops the half.
    EXPECT_EQ(host.Window.X, (1024 - 160) / 2) << "centred";
    EXPECT_EQ(host.Window.Y, (768 - 75) / 2);
    EXPECT_EQ(host.StayOnTop, false);
    EXPECT_EQ(app.CurrentMode(), cmAlarm);
    EXPECT_TRUE(ModeMenuItem(app, "Alarm").Checked);
    EXPECT_FALSE(ModeMenuItem(app, "Edit Events").Enabled);
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    EXPECT_EQ(app.SecondaryDisplay().TrackLabel().Caption(), "");
}

// The name must match exactly: "timer" in lower case falls back to the Alarm mode, as an empty
// value does.
TEST_F(StartupTest, StartsInTheConfiguredMode) {
    struct Case {
        const char* StartWith;
        TClockMode Mode;
    };
    // There is no CD device here, so "CD Player" stays in the Alarm mode.
    const Case cases[] = {{"Stopwatch", cmStopwatch},
                          {"Timer", cmTimer},
                          {"CD Player", cmAlarm},
                          {"timer", cmAlarm},
                          {"", cmAlarm}};
    for (const Case& c : cases) {
        // Fresh services and a fresh clock for each case, so that no mode carries over from the
        // one before.
        ClockServicesFixture services;
        TClock other(services.Services());
        folder.Write("clock.ini", std::string("[System]\r\nStartWith=") + c.StartWith + "\r\n");
        other.FormActivate();
        EXPECT_EQ(other.CurrentMode(), c.Mode) << c.StartWith;
        EXPECT_FALSE(other.CDPlayer().CDAvailable());
        EXPECT_FALSE(ModeMenuItem(other, "CD Player").Enabled);
    }
}

TEST_F(StartupTest, StoredCoordinatesReplaceTheCentredPosition) {
    folder.Write("clock.ini", "[Environment]\r\nCoordinates=20,30\r\n");
    app.FormActivate();
    EXPECT_EQ(host.Window.X, 20);
    EXPECT_EQ(host.Window.Y, 30);
}

// Activated first so that updates are on, as the first test checks, and the false at the end comes
// from FormDestroy.
TEST_F(StartupTest, DestroyStopsFaceUpdates) {
    app.FormActivate();
    app.FormDestroy();
    EXPECT_FALSE(app.FaceUpdatesEnabled());
}

} // namespace
