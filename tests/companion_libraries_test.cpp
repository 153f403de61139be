// SPDX-License-Identifier: GPL-3.0-or-later
// The companion libraries are stand-ins built beside this test program: "prefwin.so",
// "diarywin.so" and "diaryrun.so" with their entries, "queuewin.so" without its entry.
#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::function<void(const char*)> onCall;

} // namespace

extern "C" void CompanionProbe(const char* entry) {
    if (onCall)
        onCall(entry);
}

namespace {

class CompanionTest : public ClockTest {
protected:
    CompanionTest() {
        onCall = [this](const char* entry) {
            calls.push_back(entry);
            faceUpdatesDuringCall = app.FaceUpdatesEnabled();
        };
    }
    ~CompanionTest() override { onCall = nullptr; }

    WorkingFolder folder;
    std::vector<std::string> calls;
    bool faceUpdatesDuringCall = true;
};

TEST_F(CompanionTest, OptionsDialogReloadsTheSettingsItWrote) {
    app.ApplicationRestore();
    onCall = [this](const char* entry) {
        calls.push_back(entry);
        faceUpdatesDuringCall = app.FaceUpdatesEnabled();
        folder.Write("clock.ini", "[Colors]\r\nNumbers=255\r\n");
    };
    ModeMenuItem(app, "Options").OnClick();
    EXPECT_EQ(calls, std::vector<std::string>{"runopt"});
    EXPECT_FALSE(faceUpdatesDuringCall);
    EXPECT_EQ(app.Colors().Numbers, 255u);
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    EXPECT_TRUE(host.Messages.empty());
}

// A dialog opened from the tray's menu while the window is hidden there: once it returns the
// face goes on if the window was brought back meanwhile, and stays still if it was not.
TEST_F(CompanionTest, FaceUpdatesFollowTheWindowWhenADialogReturns) {
    const struct {
        const char* Name;
        std::function<void(TClock&)> Open;
    } dialogs[] = {{"options", [](TClock& c) { c.optionbutonClick(); }},
                   {"events editor", [](TClock& c) { c.EditEvents1Click(); }},
                   {"events runner", [this](TClock& c) {
                        c.CallEventsRunner([] {});
                        timers.RunDue();
                    }}};
    for (const auto& dialog : dialogs) {
        for (bool restoredDuringCall : {false, true}) {
            SCOPED_TRACE(std::string(dialog.Name) + (restoredDuringCall ? ", restored" : ""));
            app.plochaDblClick(); // to the notification area
            app.ApplicationMinimize();
            calls.clear();
            onCall = [&](const char* entry) {
                calls.push_back(entry);
                faceUpdatesDuringCall = app.FaceUpdatesEnabled();
                if (restoredDuringCall)
                    app.TrayIcon1Click();
            };
            dialog.Open(app);
            EXPECT_EQ(calls.size(), 1u);
            EXPECT_FALSE(faceUpdatesDuringCall);
            EXPECT_EQ(app.FaceUpdatesEnabled(), restoredDuringCall);
        }
    }
}

// The start's run of the events waits until the slow tick that starts it is over: called inside
// the tick's handler, its window would hold every tick until it was closed.
TEST_F(CompanionTest, TheEventsRunnerIsCalledOnceTheTickIsOver) {
    IniSetFileName("clock.ini");
    app.ApplicationRestore();
    app.Alarm().SetEvents(true, 0, false);
    bool calledInTheTick = true;
    onCall = [&](const char* entry) {
        calls.push_back(entry);
        calledInTheTick = ticking;
        faceUpdatesDuringCall = app.FaceUpdatesEnabled();
    };
    Tick(6); // the first slow tick
    EXPECT_EQ(calls, std::vector<std::string>{"eventrun"});
    EXPECT_FALSE(calledInTheTick);
    EXPECT_FALSE(faceUpdatesDuringCall);
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    EXPECT_NE(folder.Read("clock.ini").find("EventDate="), std::string::npos);
    Tick(100);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CompanionTest, MissingLibraryOrEntryIsNotCalledAndTheUserIsTold) {
    EXPECT_FALSE(app.CallCompanion("nosuchlib.dll", "runopt"));
    app.ApplicationRestore();
    app.RunPlaylistEditor(); // queuewin.so lacks "openplaylist"
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(host.Messages.size(), 2u);
    EXPECT_NE(host.Messages[0].find("nosuchlib.so"), std::string::npos);
    EXPECT_NE(host.Messages[1].find("queuewin.so"), std::string::npos);
    EXPECT_NE(host.Messages[1].find("openplaylist"), std::string::npos);
    EXPECT_TRUE(app.FaceUpdatesEnabled()) << "as after a normal return";
}

TEST_F(CompanionTest, FollowUpRunsBeforeTheLibraryIsReleased) {
    bool followedUp = false;
    EXPECT_TRUE(
        app.CallCompanion("diaryrun.dll", "eventrun", [&] { followedUp = !calls.empty(); }));
    EXPECT_TRUE(followedUp);
}

} // namespace
