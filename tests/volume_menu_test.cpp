// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/pixel_map.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Line = FakeMixer::Line;

// Builds the volume bar's menu from a fake mixer and checks which lines it lists, which line the
// bar then works on and how locks hold a line's level. The mixer has to be set up before
// BuildVolumeMenu is called, as the menu comes from the lines found then. VolumeLine and a lock's
// MenuIndex are slot numbers: slot 0 is "MASTER" and slot n is line n - 1 of the mixer
// destination. The mixer logs reads and writes in Calls, destination first and then line, so tests
// clear Calls just before the step they check.
class VolumeMenuTest : public ClockTest {
protected:
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& item : app.VolumeBar().PopupMenu2().Items())
            captions.push_back(item->Caption);
        return captions;
    }
    // The menu's items are the filled slots, in slot order.
    void ExpectSlotsAreTheMenu(std::size_t firstSlot) const {
        const auto& items = app.VolumeBar().PopupMenu2().Items();
        for (std::size_t slot = 0; slot < app.VolumeBar().VolumeMenuItems().size(); ++slot) {
            // The comparison with firstSlot has to come first: both numbers are unsigned, and the
            // subtraction would wrap for a lower slot. With firstSlot 1 and two items, slots 1 and
            // 2 are filled, while slot 0 and those from 3 on must be null.
            const bool filled = slot >= firstSlot && slot - firstSlot < items.size();
            EXPECT_EQ(app.VolumeBar().VolumeMenuItems()[slot],
                      filled ? items[slot - firstSlot].get() : nullptr)
                << slot;
        }
    }
    // "Volume Control" at index 1, behind a destination of other lines.
    void UseSecondDestination(std::vector<Line> lines) {
        mixer.Destinations = {{"Recording", {"Rec", "Rec", 0, 0, 0}, {{"Mic", "Mic", 0, 0, 0}}},
                              {"Volume Control", {"Master", "Master", 8000, 8000, 0}, lines}};
    }
};

TEST_F(VolumeMenuTest, WithoutMixerDeviceNothingIsBuilt) {
    mixer.Devices = 0;
    app.VolumeBar().BuildVolumeMenu();
    EXPECT_FALSE(app.VolumeBar().MixerPresent());
    EXPECT_TRUE(app.VolumeBar().PopupMenu2().Items().empty());
    // 65535 stands for no line at all, since 0 is already the slot of "MASTER".
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 65535);
    // A lock has to name a menu item, so an empty menu refuses even "MASTER".
    EXPECT_FALSE(app.VolumeBar().AddMixerLock("MASTER", 15));
    mixer.Change();
    mixer.DeliverChanges();
    EXPECT_TRUE(mixer.Calls.empty()) << "no change handler";
}

TEST_F(VolumeMenuTest, ListsMasterThenTheLinesOfVolumeControl) {
    UseSecondDestination({{"Wave", "Wave", 0, 0, 0}, {"CD Audio", "CD", 0, 0, 0}});
    app.VolumeBar().BuildVolumeMenu();
    EXPECT_TRUE(app.VolumeBar().MixerPresent());
    EXPECT_FALSE(app.VolumeBar().VolumeBusy());
    EXPECT_EQ(app.VolumeBar().MixerDestination(), 1);
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"MASTER", "Wave", "CD Audio"}));
    ExpectSlotsAreTheMenu(0);

    // Each item selects its own line, and the change event now reaches the bar.
    app.VolumeBar().PopupMenu2().Items()[2]->OnClick();
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 2);
    mixer.Calls.clear();
    mixer.Change();
    mixer.DeliverChanges();
    EXPECT_EQ(mixer.Calls, std::vector<std::string>{"read 1 1"});
}

TEST_F(VolumeMenuTest, NamesLongerThanTenCharactersGiveWayToTheShortName) {
    // "Line Input" has exactly ten characters and keeps its long name; "Microphone1" has eleven
    // and is the shortest that must give way.
    UseSecondDestination({{"Line Input", "Line", 0, 0, 0},
                          {"Microphone1", "Mic 1", 0, 0, 0},
                          {std::string(64, 'x'), "Short 16 chars..", 0, 0, 0}});
    app.VolumeBar().BuildVolumeMenu();
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"MASTER", "Line Input", "Mic 1", "Short 16 chars.."}));
}

TEST_F(VolumeMenuTest, OnlyTwentyLinesFitTheMenu) {
    std::vector<Line> lines;
    for (int i = 0; i < 25; ++i)
        lines.push_back({"L" + std::to_string(i), "", 0, 0, 0});
    mixer = FakeMixer::WithVolumeControl(0, lines);
    app.VolumeBar().BuildVolumeMenu();
    // "MASTER" is not counted among the twenty: 1 + 20 = 21 items, the last of them L19 at index
    // 20. L20 to L24 are dropped.
    ASSERT_EQ(app.VolumeBar().PopupMenu2().Items().size(), 21u);
    EXPECT_EQ(app.VolumeBar().PopupMenu2().Items()[20]->Caption, "L19");
    ExpectSlotsAreTheMenu(0);
}

// Without "Volume Control" the menu lists destination 0's lines and has no "MASTER": the bar
// starts on the first of them, and each entry selects the line it names.
TEST_F(VolumeMenuTest, WithoutVolumeControlTheBarAndTheMenuAgreeOnTheLine) {
    mixer.Destinations = {{"Playback",
                           {"Master", "Master", 0, 0, 0},
                           {{"PCM", "PCM", 65535, 65535, 0}, {"Aux", "Aux", 0, 0, 0}}}};
    app.VolumeBar().BuildVolumeMenu();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"PCM", "Aux"}));
    // Slot 0 stays empty when there is no "MASTER", so that slot n still means line n - 1.
    ExpectSlotsAreTheMenu(1);
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 1);
    mixer.Calls.clear();
    app.VolumeBar().volumePaint();
    EXPECT_EQ(mixer.Calls, std::vector<std::string>{"read 0 0"});

    app.VolumeBar().PopupMenu2().Items()[1]->OnClick();
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 2);
    mixer.Calls.clear();
    app.volumeMouseDown(TMouseButton::mbLeft, 54, 5);
    app.volumeMouseMove(TMouseButton::mbLeft, 54, 5);
    EXPECT_EQ(mixer.Calls, std::vector<std::string>{"write 0 1 65535 65535 0"});

    EXPECT_TRUE(app.VolumeBar().AddMixerLock("PCM", 0));
    // The lock keeps the slot number, 1, although "PCM" is item 0 of the menu.
    EXPECT_EQ(app.VolumeBar().MixerLockList()[0].MenuIndex, 1);
}

// A line without a volume (a switch alone) is listed, but the bar starts on the first line
// that has one; with none at all, on the first line listed.
TEST_F(VolumeMenuTest, WithoutVolumeControlTheBarStartsOnTheFirstLineWithAVolume) {
    // A level of -1 marks a volume the line does not have.
    const FakeMixer::Line switchOnly{"Headphone", "Headphone", -1, -1, 0};
    mixer.Destinations = {{"Playback",
                           {"", "", -1, -1, -1},
                           {switchOnly, switchOnly, {"Speaker", "Speaker", 1000, -1, -1}}}};
    app.VolumeBar().BuildVolumeMenu();
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 3);

    // A second set of services with its own clock, so that nothing chosen for the first mixer
    // carries over.
    ClockServicesFixture switches;
    switches.mixer.Destinations = {{"Playback", {"", "", -1, -1, -1}, {switchOnly, switchOnly}}};
    TClock onlySwitches{switches.Services()};
    onlySwitches.VolumeBar().BuildVolumeMenu();
    EXPECT_EQ(onlySwitches.VolumeBar().VolumeLine(), 1);
}

TEST_F(VolumeMenuTest, WithNoLineToShowTheBarSaysNoMixer) {
    // The destination's own "Master" is no way out here: it is offered only under "Volume
    // Control", so the menu stays empty although a device is present.
    mixer.Destinations = {{"Playback", {"Master", "Master", 0, 0, 0}, {}}};
    app.VolumeBar().BuildVolumeMenu();
    EXPECT_TRUE(app.VolumeBar().MixerPresent());
    EXPECT_EQ(app.VolumeBar().VolumeLine(), 65535);
    app.RepaintSurface(app.VolumeBar().Surface());
    // With a line to show, the right button would open the menu and the left press and move would
    // write a level. Here neither may happen.
    app.volumeMouseDown(TMouseButton::mbRight, 20, 5);
    app.volumeMouseDown(TMouseButton::mbLeft, 20, 5);
    app.volumeMouseMove(TMouseButton::mbLeft, 20, 5);
    EXPECT_TRUE(host.PoppedUp.empty());
    EXPECT_EQ(mixer.Count("write"), 0);

    ClockServicesFixture none;
    none.mixer.Devices = 0;
    TClock without{none.Services()};
    without.VolumeBar().BuildVolumeMenu();
    without.RepaintSurface(without.VolumeBar().Surface());
    // The picture of a clock with no mixer device serves as the reference, so the test need not
    // know the text's pixels.
    EXPECT_EQ(PixelMap(app.VolumeBar().Surface(), 0, 0, 65, 15, app.Colors().Volumetext),
              PixelMap(without.VolumeBar().Surface(), 0, 0, 65, 15, app.Colors().Volumetext));
}

TEST_F(VolumeMenuTest, LocksNameAMenuItemAndHoldItsLevel) {
    mixer = FakeMixer::WithVolumeControl(0, {{"Wave", "Wave", 0, 0, 0}});
    app.VolumeBar().BuildVolumeMenu();
    struct Case {
        const char* Name;
        std::int32_t Level;
        bool Added;
        std::uint8_t MenuIndex;
        std::uint16_t Held;
    };
    // A level is multiplied by 4369, as 15 * 4369 = 65535, and kept in 16 bits. Levels outside 0
    // to 15 are accepted and wrap: 16 gives 69904 - 65536 = 4368, and -1 gives 65536 - 4369 =
    // 61167. Names must match a caption in full and in case, so "master", "Wav" and the empty name
    // are refused.
    const Case cases[] = {
        {"Wave", 15, true, 1, 65535}, {"MASTER", 0, true, 0, 0},    {"MASTER", 1, true, 0, 4369},
        {"Wave", 16, true, 1, 4368},  {"master", 5, false, 0, 0},   {"Wav", 5, false, 0, 0},
        {"", 5, false, 0, 0},         {"Wave", -1, true, 1, 61167},
    };
    for (const Case& c : cases) {
        app.VolumeBar().ClearMixerLocks();
        ASSERT_EQ(app.VolumeBar().AddMixerLock(c.Name, c.Level), c.Added) << c.Name;
        // A refused lock leaves the list empty, so there is no first entry to look at.
        if (!c.Added)
            continue;
        ASSERT_EQ(app.VolumeBar().MixerLockCount(), 1);
        EXPECT_EQ(app.VolumeBar().MixerLockList()[0].MenuIndex, c.MenuIndex) << c.Name;
        EXPECT_EQ(app.VolumeBar().MixerLockList()[0].Level, c.Held) << c.Name << " " << c.Level;
        EXPECT_EQ(app.VolumeBar().MixerLockList()[0].LineName, c.Name);
    }

    app.VolumeBar().ClearMixerLocks();
    // The list holds 31 locks, and repeated names take up places too: i = 0 to 30 are added, and
    // from i = 31 on each is refused.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(app.VolumeBar().AddMixerLock(i % 2 ? "Wave" : "MASTER", 5), i < 31) << i;
    EXPECT_EQ(app.VolumeBar().MixerLockCount(), 31);
}

// Two locks on one line would write it to and fro at every change event, for ever: the last
// lock's level holds.
TEST_F(VolumeMenuTest, TwoLocksOnOneLineDoNotFight) {
    app.VolumeBar().BuildVolumeMenu();
    app.VolumeBar().AddMixerLock("MASTER", 5);
    app.VolumeBar().AddMixerLock("MASTER", 10);
    // Applies the locks once by hand. The deliveries that follow must run dry, and a count below
    // 100 shows that the writes stopped causing new ones.
    app.VolumeBar().MixerControlChange();
    EXPECT_LT(mixer.DeliverChanges(), 100);
    // The second lock wins: 10 * 4369 = 43690.
    EXPECT_EQ(mixer.ReadLevels(0, MixerMasterLine), (TMixerLevels{43690, 43690, 0}));
}

} // namespace
