// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the bars, and what a screen reader is told of the mode display.
#include "tests/clock_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class KeyboardTest : public ClockTest {
protected:
    // The part that has the focus: "1" to "6" a button, "V" the volume bar, "" none.
    std::string Focused() const {
        if (app.ButtonBar().FocusedButton() != 0)
            return std::to_string(app.ButtonBar().FocusedButton());
        return app.VolumeBar().Focused() ? "V" : "";
    }
    // Presses Tab ('>') and Shift+Tab ('<') in turn, and gives where the focus went each time.
    std::string Walk(std::string_view keys) {
        std::string went;
        for (char key : keys) {
            app.MoveFocus(key == '<');
            went += Focused().empty() ? "-" : Focused();
        }
        return went;
    }
};

TEST_F(KeyboardTest, TabGoesRoundTheButtonsAndTheVolumeBar) {
    app.FormActivate();
    EXPECT_EQ(Walk(">>>>>>"), "1234V1");
    EXPECT_EQ(Walk("<<<<<<"), "V4321V");
    app.ClearFocus();
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(Walk("<"), "V");
}

TEST_F(KeyboardTest, WithoutAMixerLineTheVolumeBarIsLeftOut) {
    mixer.Devices = 0;
    app.FormActivate();
    EXPECT_EQ(Walk(">>>>><"), "123414");
}

// Space presses the focused button as a click does: SET arms the alarm. The arrows move only a
// focused volume bar, a step of its knob at a time, and set the mixer as a drag does.
TEST_F(KeyboardTest, ThePressAndTheArrowsActOnWhatHasTheFocus) {
    app.FormActivate();
    app.PressFocused(); // nothing has the focus
    EXPECT_EQ(app.Alarm().AlarmState(), asOff);
    Walk(">>>>");
    app.StepVolume(2); // a button has it
    EXPECT_EQ(mixer.Count("write"), 0);
    app.PressFocused();
    EXPECT_EQ(app.Alarm().AlarmState(), asArmed);

    Walk(">");
    app.StepVolume(-2);
    app.StepVolume(-2);
    EXPECT_EQ(mixer.Destinations[0].Master.Left, 46 * 65535 / 100);
    EXPECT_EQ(app.VolumeBar().VolumePercent(), 46);
    app.PressFocused(); // the volume bar has no press
    EXPECT_EQ(app.Alarm().AlarmState(), asArmed);
}

// The name without its running time changes when the state does, not with every second.
TEST_F(KeyboardTest, TheModeDisplaysNameWithAndWithoutItsRunningTime) {
    app.FormActivate();
    app.Stopwatch1Click();
    app.readbuttonClick(); // starts
    Tick(4);
    EXPECT_EQ(app.ModeDisplayName(true), "Stopwatch 00:00:01 running");
    EXPECT_EQ(app.ModeDisplayName(false), "Stopwatch 00:00:00 running");
    Tick(4);
    EXPECT_EQ(app.ModeDisplayName(true), "Stopwatch 00:00:02 running");
    EXPECT_EQ(app.ModeDisplayName(false), "Stopwatch 00:00:00 running");
    app.readbuttonClick(); // stops
    Tick();
    EXPECT_EQ(app.ModeDisplayName(false), "Stopwatch 00:00:02");
    app.Alarm1Click();
    EXPECT_EQ(app.ModeDisplayName(false), "Alarm 00:00, off");
    EXPECT_EQ(app.FaceName(), "09:05, Saturday 1 March 2025");
}

} // namespace
