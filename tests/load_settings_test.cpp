// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/load_settings.h"
#include "settings/setting_values.h"
#include "tests/clock_fixture.h"
#include "tests/working_folder.h"

#include <optional>
#include <string>

namespace {

// Checks how text from clock.ini becomes settings of the running clock: first the number parser
// alone, then whole files written to a working folder and loaded into the application. A load
// works on top of what earlier loads left, so several tests load twice to show what a missing or
// unusable value does. Depending on the key it keeps the old value, resets it or switches it off.
// Window, mixer, notices and tones are fakes whose fields the tests read afterwards.
TEST(SettingNumber, ReadsDecimalAndHexadecimalWithin32Bits) {
    struct Case {
        const char* Text;
        std::optional<std::int32_t> Expected;
    };
    // Blanks may stand before a decimal number but not before "$", and nothing may follow the
    // digits. Hexadecimal fills all 32 bits, so $ffffffff is -1, while decimal stops at
    // 2147483647. One step beyond either limit gives no number instead of wrapping round.
    const Case cases[] = {
        {"12632256", 12632256},
        {"   42", 42},
        {"+7", 7},
        {"-15", -15},
        {"$C0C0C0", 0xC0C0C0},
        {"$ffffffff", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"?", std::nullopt},
        {"12 ", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {" $10", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingNumber(c.Text), c.Expected) << '"' << c.Text << '"';
}

class LoadSettingsTest : public ClockTest {
protected:
    // Replaces the whole file but keeps the application, so a key left out of a second call is
    // missing from the file while its earlier value may still be in force.
    void Load(const std::string& ini) {
        folder.Write("clock.ini", ini);
        app.LoadSettings();
    }

    WorkingFolder folder;
};

TEST_F(LoadSettingsTest, MissingFileGivesTheDefaults) {
    app.LoadSettings();
    EXPECT_EQ(app.Colors().Background, 0xC0C0C0u);
    EXPECT_EQ(app.Colors().Buttontext, 0x00FFFFu);
    EXPECT_EQ(app.Colors().Button, 0x808080u);
    EXPECT_EQ(host.TaskSpeed, 300);
    EXPECT_EQ(host.StayOnTop, false);
    // Stays true until Coordinates is found in the file.
    EXPECT_TRUE(app.WindowCentred());
    EXPECT_FALSE(ModeMenuItem(app, "Edit Events").Enabled);
    EXPECT_EQ(app.MediaPlayer().AudioSettings().Mp3Priority, "Normal");
    EXPECT_EQ(app.MediaPlayer().VideoSettings().DisplayMode, 2);
    EXPECT_EQ(app.CDPlayer().Settings().RepeatPasses, 2);
}

TEST_F(LoadSettingsTest, AppliesColoursSwitchesWordsAndCounts) {
    // The file's key is spelled Shuffel, though the field is called Shuffle. Repeat holds two
    // things, the switch before the comma and the number of passes after it.
    Load("[Colors]\r\nBackground=255\r\nNumbers=$00FF00\r\nDay+Year=abc\r\n\r\n"
         "[CD Player]\r\nRepeat=Off,5\r\nShuffel=On\r\nDisplayMode=CDElapsed\r\n"
         "Shutdown=on\r\n\r\n"
         "[Media Player]\r\nRepeat=On,300\r\n\r\n"
         "[Audio]\r\nMp3Priority=Highest\r\n\r\n"
         "[Video]\r\nDisplayMode=Frame\r\nCloseWin=On\r\n\r\n"
         "[System]\r\nStayOnTop=True\r\nTaskSpeed=100\r\nUseEvents=True\r\n");
    EXPECT_EQ(app.Colors().Background, 255u);
    EXPECT_EQ(app.Colors().Numbers, 0x00FF00u);
    EXPECT_EQ(app.Colors().DayYear, 0u) << "not a number: unchanged";
    EXPECT_FALSE(app.CDPlayer().Settings().Repeat);
    EXPECT_EQ(app.CDPlayer().Settings().RepeatPasses, 5);
    EXPECT_TRUE(app.CDPlayer().Settings().Shuffle);
    EXPECT_EQ(app.CDPlayer().Settings().DisplayMode, 3);
    EXPECT_FALSE(app.CDPlayer().Settings().Shutdown) << "switches match exactly";
    EXPECT_TRUE(app.MediaPlayer().Settings().Repeat);
    // 300 - 256 = 44 passes remain.
    EXPECT_EQ(app.MediaPlayer().Settings().RepeatPasses, 300 % 256) << "kept to 8 bits";
    EXPECT_EQ(app.MediaPlayer().AudioSettings().Mp3Priority, "Highest");
    EXPECT_EQ(app.MediaPlayer().VideoSettings().DisplayMode, 2);
    EXPECT_TRUE(app.MediaPlayer().VideoSettings().CloseWin);
    EXPECT_EQ(host.StayOnTop, true);
    EXPECT_EQ(host.TaskSpeed, 100);
    EXPECT_TRUE(ModeMenuItem(app, "Edit Events").Enabled);
    // The background colour must also reach the labels that are already on the screen.
    EXPECT_EQ(app.SecondaryDisplay().ModeLabel().Color(), 255u);
}

TEST_F(LoadSettingsTest, ReloadKeepsValuesButAssignsSwitches) {
    Load("[Audio]\r\nMp3Priority=Idle\r\n\r\n[CD Player]\r\nShuffel=On\r\n");
    // The second file has neither a known priority nor the Shuffel key. The word keeps its old
    // value, but the absent switch counts as off.
    Load("[Audio]\r\nMp3Priority=Fastest\r\n\r\n[CD Player]\r\n");
    EXPECT_EQ(app.MediaPlayer().AudioSettings().Mp3Priority, "Idle")
        << "a word outside the list is ignored";
    EXPECT_FALSE(app.CDPlayer().Settings().Shuffle) << "a switch is assigned on every load";
}

TEST_F(LoadSettingsTest, CoordinatesPlaceTheWindow) {
    struct Case {
        const char* Value;
        TPoint Expected;
    };
    // 1014 + 10 and 758 + 10 give a screen of 1024 by 768. A window with fewer than 10 pixels left
    // on it is moved flush with the edge, to 1024 - 160 = 864 or 768 - 75 = 693. Each axis is
    // judged alone, so "2000,700" keeps its 700, and positions left of or above the screen stay as
    // they are.
    const Case cases[] = {
        {"100,200", {100, 200}},   {"2000,700", {864, 700}}, // beyond the far edge: flush with it
        {"1014,758", {1014, 758}},                           // still 10 pixels on the screen
        {"1015,759", {864, 693}},  {"-50,-20", {-50, -20}},
        {"abc,def", {357, 618}}, // found but not numbers: the designed position
        {"12", {12, 618}},
    };
    for (const Case& c : cases) {
        // The case before has already placed the window; without this the check after the load
        // would pass even if nothing was done.
        TClockPeer::SetWindowCentred(app); // as at start-up
        Load(std::string("[Environment]\r\nCoordinates=") + c.Value + "\r\n");
        EXPECT_FALSE(app.WindowCentred());
        EXPECT_EQ(host.Window.X, c.Expected.X) << c.Value;
        EXPECT_EQ(host.Window.Y, c.Expected.Y) << c.Value;
    }
}

TEST_F(LoadSettingsTest, AlarmAndTimerTimesTakeHoursAndMinutesInRange) {
    // The "x" is no number, so the timer takes the hour 1 and its minutes stay 0.
    Load("[Common]\r\nAlarm=7,30\r\nTimer=1,x\r\n");
    EXPECT_EQ(app.Alarm().AlarmTime(), (TClockTime{7, 30, 0, 0}));
    EXPECT_EQ(app.Countdown().TimerSet(), (TClockTime{1, 0, 0, 0}));
    // Hours and minutes are judged apart. Both parts of the alarm are out of range and 7:30 stays;
    // the timer refuses -1, keeps its hour 1 and takes the 5, which makes 1:05.
    Load("[Common]\r\nAlarm=24,60\r\nTimer=-1,5\r\n");
    EXPECT_EQ(app.Alarm().AlarmTime(), (TClockTime{7, 30, 0, 0}))
        << "out of range counts as absent";
    EXPECT_EQ(app.Countdown().TimerSet(), (TClockTime{1, 5, 0, 0}));
}

TEST_F(LoadSettingsTest, AlertActionsAndWaveFiles) {
    // The word before the comma chooses the action and the rest names the file. GongWave has
    // nothing after its comma, so its file reads as "?".
    Load("[Wave Files]\r\nAlarmWave=Shutdown,alarm.wav\r\nGongWave=Speaker alert,"
         "\r\nTimerWave=Loud,timer.wav\r\n");
    EXPECT_EQ(app.Alarm().AlarmAction(), aaShutdown);
    EXPECT_EQ(app.Alarm().AlarmWaveFile(), "alarm.wav");
    EXPECT_EQ(app.Alarm().GongAction(), aaSpeaker);
    EXPECT_EQ(app.Alarm().GongWaveFile(), "?");
    EXPECT_EQ(app.Countdown().TimerAction(), aaNone) << "a word outside the list leaves the action";
    EXPECT_EQ(app.Countdown().TimerWaveFile(), "timer.wav");

    Load("[Wave Files]\r\nGongWave=Shutdown,x.wav\r\n");
    EXPECT_EQ(app.Alarm().GongAction(), aaSpeaker) << "the gong has no shutdown";
    // AlarmWave is missing from the second file: the action stays, while the file name is
    // overwritten with "?".
    EXPECT_EQ(app.Alarm().AlarmAction(), aaShutdown);
    EXPECT_EQ(app.Alarm().AlarmWaveFile(), "?") << "missing key";
}

TEST_F(LoadSettingsTest, TimerReloadAndCheckOnceOnlySwitchOn) {
    Load("[Common]\r\nTimerReload=On\r\n\r\n[System]\r\nCheckOnce=True\r\n");
    // An "Off" or "False" for these two does not undo an earlier "On" or "True", unlike the
    // switches in the reload test.
    Load("[Common]\r\nTimerReload=Off\r\n\r\n[System]\r\nCheckOnce=False\r\n");
    EXPECT_TRUE(app.Countdown().TimerReload());
    EXPECT_TRUE(app.Alarm().CheckOnce());
}

TEST_F(LoadSettingsTest, EventsRunOnceADayWithCheckOnce) {
    // Sets the date format first, so that the date written to the file has the form today's date
    // is compared in.
    app.Alarm().SetShortDateFormat("%d.%m.%Y");
    const std::string today = app.Alarm().TodayShortDate();
    Load("[System]\r\nUseEvents=True\r\nEventDelay=3\r\n\r\n[Common]\r\nEventDate=" + today +
         "\r\n");
    EXPECT_TRUE(app.Alarm().EventsEnabled());
    EXPECT_FALSE(app.Alarm().EventsDone()) << "without CheckOnce they run after each start";
    EXPECT_EQ(app.Alarm().EventDelay(), 3);
    // The same date as before, now with CheckOnce: an EventDate of today means that the events
    // have already run.
    Load("[System]\r\nUseEvents=True\r\nCheckOnce=True\r\n\r\n[Common]\r\nEventDate=" + today +
         "\r\n");
    EXPECT_TRUE(app.Alarm().EventsDone());
    // UseEvents, in contrast to CheckOnce, can be switched off again by a later load.
    Load("[System]\r\nUseEvents=False\r\n");
    EXPECT_FALSE(app.Alarm().EventsEnabled());
    EXPECT_FALSE(ModeMenuItem(app, "Edit Events").Enabled);
}

// On unless the file says "False"; the alarm goes off as ever either way.
TEST_F(LoadSettingsTest, NotificationsAreOnUnlessSwitchedOff) {
    const struct {
        const char* Ini;
        std::size_t Notices;
    } cases[] = {
        {"", 1},
        {"[System]\r\nNotifications=True\r\n", 1},
        {"[System]\r\nNotifications=False\r\n", 0},
        {"[System]\r\nNotifications=\r\n", 1},
    };
    app.Alarm().SetAlarmTime({7, 30, 0, 0});
    // Called once for all cases, so the alarm has to remain armed from one day to the next.
    app.Alarm().AlarmReadClick();
    int day = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ini);
        const int today = day++; // the alarm goes off once a day
        clock.Set(2025, 3, today, 7, 29, 0);
        Load(c.Ini);
        // Set after the load, because loading a file without an AlarmWave key changes the wave
        // file.
        app.Alarm().SetAlarmAlert(aaSpeaker, "");
        notifier.Notices.clear();
        tones.Calls.clear();
        // One check a minute before the alarm and one at its time, so that 7:30 is reached as the
        // clock runs.
        app.Alarm().CheckAlarm({7, 29, 0, 0}, today);
        clock.Set(2025, 3, today, 7, 30, 0);
        app.Alarm().CheckAlarm({7, 30, 0, 0}, today);
        EXPECT_EQ(notifier.Notices.size(), c.Notices);
        // The tone is checked in every case, so a missing notice cannot come from an alarm that
        // did not go off.
        EXPECT_FALSE(tones.Calls.empty());
    }
}

// Each read over the defaults; a value out of its range, or not a number, is not taken.
TEST_F(LoadSettingsTest, SleepKeysInTheirRanges) {
    const struct {
        const char* Ini;
        bool Wake;
        std::uint16_t Snooze, Late;
    } cases[] = {
        {"", true, 5, 10},
        {"WakeComputer=False\r\nSnoozeMinutes=9\r\nMissedAlertMinutes=0\r\n", false, 9, 0},
        {"SnoozeMinutes=1440\r\nMissedAlertMinutes=1440\r\n", true, 1440, 1440},
        {"SnoozeMinutes=0\r\nMissedAlertMinutes=1441\r\n", true, 5, 10},
        {"WakeComputer=No\r\nSnoozeMinutes=abc\r\nMissedAlertMinutes=-1\r\n", true, 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ini);
        folder.Write("clock.ini", std::string("[System]\r\n") + c.Ini);
        // A new object for each case, so that a refused value shows the default and not that of
        // the case before.
        TSettings settings;
        ReadSettings(settings, false);
        EXPECT_EQ(settings.WakeComputer, c.Wake);
        EXPECT_EQ(settings.SnoozeMinutes, c.Snooze);
        EXPECT_EQ(settings.MissedAlertMinutes, c.Late);
    }
}

TEST_F(LoadSettingsTest, MixerLocksMatchVolumeMenuItems) {
    mixer = FakeMixer::WithVolumeControl(0, {{"PCM", "PCM", 100, 100, 0}});
    // The menu has to exist before the load, since locks are matched with its entries by name.
    app.VolumeBar().BuildVolumeMenu(); // "MASTER" in slot 0, "PCM" in slot 1
    // Entry 0 names no control and entry 2 has no number, so both are passed over. Entry 1 and the
    // 37 entries from 3 to 39 apply, which makes 38, more than the 31 that are kept. Level 0 stays
    // 0, and level 15 becomes the full 65535.
    std::string ini = "[MixerLock]\r\nNum=40\r\n0=Nothing,3\r\n1=PCM,0\r\n2=MASTER,x\r\n";
    for (int i = 3; i < 40; ++i)
        ini += std::to_string(i) + "=MASTER,15\r\n";
    Load(ini);
    // ASSERT, because the lines below index the list.
    ASSERT_EQ(app.VolumeBar().MixerLockCount(), 31) << "the first 31 entries that apply";
    EXPECT_EQ(app.VolumeBar().MixerLockList()[0].MenuIndex, 1);
    EXPECT_EQ(app.VolumeBar().MixerLockList()[0].Level, 0);
    EXPECT_EQ(app.VolumeBar().MixerLockList()[1].MenuIndex, 0);
    EXPECT_EQ(app.VolumeBar().MixerLockList()[1].Level, 65535);
    EXPECT_EQ(mixer.Destinations[0].Master.Left, 65535) << "locks act at once";

    // Num promises over two thousand million entries and only one is there; trying each number
    // would take far too long.
    Load("[MixerLock]\r\nNum=2147483647\r\n0=PCM,7\r\n");
    EXPECT_EQ(app.VolumeBar().MixerLockCount(), 1) << "a huge Num ends the scan quickly";

    // The menu is not built again, so the locks must go because of the missing device and not for
    // want of a name.
    mixer.Devices = 0;
    Load("[MixerLock]\r\nNum=1\r\n0=PCM,7\r\n");
    EXPECT_EQ(app.VolumeBar().MixerLockCount(), 0) << "no mixer device: no locks";
}

TEST_F(LoadSettingsTest, AnyContentLoadsWithoutHarm) {
    std::string binary;
    // 7919 is odd, so any 256 steps in a row give each byte value once, line ends and byte 26
    // among them.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(char((i * 7919) % 256));
    const std::string contents[] = {
        binary,
        "[Colors]\r\nBackground\r\nNumbers=\r\n=5\r\n[System]\r\nTaskSpeed=,\r\n",
        "[Colors]\r\nNumbers=" + std::string(100000, '9') + "\r\n",
        std::string(1 << 20, '['),
    };
    // One application takes all four files in turn, so each load starts from what the one before
    // left.
    for (const std::string& content : contents) {
        Load(content);
        // None of the files holds a usable number for this colour: it is empty, far out of range
        // or absent, so it keeps its starting value.
        EXPECT_EQ(app.Colors().Numbers, 0u);
    }
}

} // namespace
