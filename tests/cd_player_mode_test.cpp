// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/fake_cd_drive.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Runs the CD Player inside a whole TClock, so its menu, buttons, timer and labels are tested
// together.
class CDPlayerModeTest : public ClockTest {
protected:
    std::pair<std::string, std::string> Labels() {
        return {std::string(app.SecondaryDisplay().ModeLabel().Caption()),
                std::string(app.SecondaryDisplay().TrackLabel().Caption())};
    }
    void AddDrive() { media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive)); }

    // The driver reads this object, so a test can still change the drive after the mode is
    // entered.
    FakeDrive drive;
};

// Without AddDrive no driver answers to "cdaudio", so opening fails and the clock stays in the
// Alarm mode.
TEST_F(CDPlayerModeTest, AnUnopenableDeviceIsReportedAndTheModeStays) {
    ModeMenuItem(app, "CD Player").OnClick();
    EXPECT_THAT(host.Messages, ElementsAre(std::string(MediaErrorText(meUnknownDevice))));
    EXPECT_EQ(app.CurrentMode(), cmAlarm);
}

TEST_F(CDPlayerModeTest, TheDoorOpenedWhilePlayingShowsNoDiscAtTheNextSlowTick) {
    AddDrive();
    ModeMenuItem(app, "CD Player").OnClick();
    ASSERT_EQ(app.CurrentMode(), cmCDPlayer);
    EXPECT_EQ(Labels(), std::make_pair(std::string("CD - 1 of 3"), std::string("TRACK 1")));
    app.PlayerButtonClick(&TPlayerButtons::playbuttonClick);
    app.PlayerButtonClick(&TPlayerButtons::nextbuttonClick);
    EXPECT_EQ(Labels(), std::make_pair(std::string("CD - 2 of 3"), std::string("TRACK 2")));
    drive.Mode = mpOpen;
    // Nine ticks of 300 ms make the 2700 ms of one slow tick, at which the open door is noticed.
    Tick(9);
    EXPECT_EQ(app.CDPlayer().CDPlayState(), 0);
    EXPECT_EQ(Labels(), std::make_pair(std::string("CD Player"), std::string("NO DISC")));
}

} // namespace
