// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/prefwin/mixer_lines.h"
#include "companions/prefwin/options_model.h"
#include "settings/ini_sys.h"
#include "tests/clock_peer.h"
#include "tests/clock_settings_reader.h"
#include "tests/working_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Settings go round by file here: an options model is read, changed and saved to clock.ini, then a
// ClockSettingsReader loads that file and the clock's own state is checked. The model and the
// clock share nothing but the file, so a key, a word or a number that the two sides understand
// differently fails a test. Keys the clock does not keep itself are looked for in its host or in
// the file, and the text of the file is compared where it must not change. The last test stands
// apart and compares the names of the mixer lines.
class OptionsModelTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the working folder is already there when the
    // file name is set.
    OptionsModelTest() { IniSetFileName("clock.ini"); }

    // A new model each time, so what it shows can come only from the file and not from values set
    // earlier.
    OptionsModel Read() {
        OptionsModel model;
        model.Read();
        return model;
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on. The error is printed
    // as int because a uint8_t would come out as a character.
    void Save(OptionsModel& model) {
        std::uint8_t error = 0;
        ASSERT_TRUE(model.Save(error)) << int(error);
    }

    WorkingFolder folder;
};

TEST_F(OptionsModelTest, EveryKeyReadsBackInTheClockAsSet) {
    // Set changes the model before the save and Check looks at the clock after the load. Name only
    // labels a failure.
    struct Case {
        const char* Name;
        std::function<void(OptionsModel&)> Set;
        std::function<void(const TClock&)> Check;
    };
    // The two lambdas are called long after this one has returned, so they capture key, field and
    // value by copy. Each colour below has a value of its own, so two keys mixed up would show.
    const auto colour = [](const char* key, TColor TColors::*field, TColor value) {
        return Case{key, [=](OptionsModel& m) { m.SetNumber("Colors", key, std::int32_t(value)); },
                    [=](const TClock& c) { EXPECT_EQ(c.Colors().*field, value) << key; }};
    };
    const Case cases[] = {
        colour("Background", &TColors::Background, 0x102030),
        colour("Numbers", &TColors::Numbers, 0x0000FF),
        colour("AlarmSymbol", &TColors::AlarmSymbol, 0x00FF00),
        colour("ShutdownSymbol", &TColors::ShutdownSymbol, 0xFF0000),
        colour("ModeText", &TColors::ModeText, 0x010203),
        colour("Day+Year", &TColors::DayYear, 0x040506),
        colour("Track", &TColors::Track, 0x070809),
        colour("Button", &TColors::Button, 0x0A0B0C),
        colour("Buttontext", &TColors::Buttontext, 0xFFFFFF),
        colour("Volume", &TColors::Volume, 0x0D0E0F),
        colour("Volumetext", &TColors::Volumetext, 0),
        colour("Volumeborder", &TColors::Volumeborder, 0x112233),
        {"CD Player",
         [](OptionsModel& m) {
             m.SetSwitch("CD Player", "Shuffel", true);
             m.SetSwitch("CD Player", "Repeat", true);
             // The pass count is the second part of the same key, after the comma, as in
             // "Repeat=On,5". Setting it must leave the switch on.
             m.SetSecondNumber("CD Player", "Repeat", 5);
             m.SetSwitch("CD Player", "AutoplayCD", true);
             m.SetWord("CD Player", "DisplayMode", 3);
             m.SetSwitch("CD Player", "Shutdown", true);
         },
         [](const TClock& c) {
             EXPECT_TRUE(c.CDPlayer().Settings().Shuffle);
             EXPECT_TRUE(c.CDPlayer().Settings().Repeat);
             EXPECT_EQ(c.CDPlayer().Settings().RepeatPasses, 5);
             EXPECT_TRUE(c.CDPlayer().Settings().Autoplay);
             EXPECT_EQ(c.CDPlayer().Settings().DisplayMode, 3);
             EXPECT_TRUE(c.CDPlayer().Settings().Shutdown);
         }},
        {"Media Player",
         [](OptionsModel& m) {
             m.SetSwitch("Media Player", "Repeat", true);
             m.SetSecondNumber("Media Player", "Repeat", 9);
             m.SetSwitch("Media Player", "Shuffel", true);
             m.SetSwitch("Media Player", "Shutdown", true);
         },
         [](const TClock& c) {
             EXPECT_TRUE(c.MediaPlayer().Settings().Repeat);
             EXPECT_EQ(c.MediaPlayer().Settings().RepeatPasses, 9);
             EXPECT_TRUE(c.MediaPlayer().Settings().Shuffle);
             EXPECT_TRUE(c.MediaPlayer().Settings().Shutdown);
         }},
        {"Audio and Video",
         [](OptionsModel& m) {
             m.SetWord("Audio", "DisplayMode", 1);
             // The model holds a choice as a number while the clock holds the word: 5 has to
             // arrive as "Highest".
             m.SetWord("Audio", "Mp3Priority", 5);
             m.SetWord("Video", "DisplayMode", 0);
             m.SetSwitch("Video", "CloseWin", true);
         },
         [](const TClock& c) {
             EXPECT_EQ(c.MediaPlayer().AudioSettings().DisplayMode, 1);
             EXPECT_EQ(c.MediaPlayer().AudioSettings().Mp3Priority, "Highest");
             EXPECT_EQ(c.MediaPlayer().VideoSettings().DisplayMode, 0);
             EXPECT_TRUE(c.MediaPlayer().VideoSettings().CloseWin);
         }},
        {"Wave Files",
         [](OptionsModel& m) {
             // The three keys take different choices, so the numbering is checked too: 3 is
             // shutdown, 2 the speaker and 1 the wave file. The file name is kept for all three,
             // even where the action plays no file.
             m.SetWord("Wave Files", "AlarmWave", 3);
             m.SetSecond("Wave Files", "AlarmWave", "/snd/a b.wav");
             m.SetWord("Wave Files", "GongWave", 2);
             // UTF-8 bytes outside ASCII must come through unchanged. A hex escape takes in every
             // hex digit that follows, so a letter from a to f in place of the "t" would change
             // the byte before it.
             m.SetSecond("Wave Files", "GongWave", "/snd/\xC3\xA9t\xC3\xA9.wav");
             m.SetWord("Wave Files", "TimerWave", 1);
             m.SetSecond("Wave Files", "TimerWave", "t.wav");
         },
         [](const TClock& c) {
             EXPECT_EQ(c.Alarm().AlarmAction(), aaShutdown);
             EXPECT_EQ(c.Alarm().AlarmWaveFile(), "/snd/a b.wav");
             EXPECT_EQ(c.Alarm().GongAction(), aaSpeaker);
             EXPECT_EQ(c.Alarm().GongWaveFile(), "/snd/\xC3\xA9t\xC3\xA9.wav");
             EXPECT_EQ(c.Countdown().TimerAction(), aaWave);
             EXPECT_EQ(c.Countdown().TimerWaveFile(), "t.wav");
         }},
        {"System and Common",
         [](OptionsModel& m) {
             m.SetNumber("System", "TaskSpeed", 150);
             m.SetSwitch("System", "StayOnTop", true);
             // Above 32767, so a value squeezed into a signed 16-bit number on the way would show.
             m.SetNumber("System", "EventDelay", 40000);
             m.SetSwitch("System", "CheckOnce", true);
             m.SetSwitch("System", "UseEvents", true);
             m.SetNumber("System", "SnoozeMinutes", 9);
             // Hour and minute are the two parts of one key: 7 and 5 become 07:05:00.
             m.SetNumber("Common", "Alarm", 7);
             m.SetSecondNumber("Common", "Alarm", 5);
             m.SetNumber("Common", "Timer", 1);
             m.SetSecondNumber("Common", "Timer", 30);
             m.SetSwitch("Common", "TimerReload", true);
         },
         [](const TClock& c) {
             EXPECT_EQ(c.Alarm().EventDelay(), 40000);
             EXPECT_TRUE(c.Alarm().CheckOnce());
             EXPECT_TRUE(c.Alarm().EventsEnabled());
             EXPECT_EQ(c.Alarm().SnoozeMinutes(), 9);
             // The menu item is enabled by UseEvents, so the switch is seen to reach the menu as
             // well as the alarm.
             EXPECT_TRUE(ModeMenuItem(c, "Edit Events").Enabled);
             EXPECT_EQ(c.Alarm().AlarmTime(), (TClockTime{7, 5, 0, 0}));
             EXPECT_EQ(c.Countdown().TimerSet(), (TClockTime{1, 30, 0, 0}));
             EXPECT_TRUE(c.Countdown().TimerReload());
         }},
        {"MixerLock",
         [](OptionsModel& m) {
             // Given against the order of the menu, where MASTER is 0 and PCM is 1: the clock must
             // keep the order of the list and find each line by name. The levels are the two ends
             // of the scale, 0 staying 0 and 15 becoming 65535.
             m.SetLockedLines({{"PCM", 0}, {"MASTER", 15}});
         },
         [](const TClock& c) {
             // An ASSERT, since the lines below index the list and must not run on a shorter one.
             ASSERT_EQ(c.VolumeBar().MixerLockCount(), 2);
             EXPECT_EQ(c.VolumeBar().MixerLockList()[0].MenuIndex, 1);
             EXPECT_EQ(c.VolumeBar().MixerLockList()[0].Level, 0);
             EXPECT_EQ(c.VolumeBar().MixerLockList()[1].MenuIndex, 0);
             EXPECT_EQ(c.VolumeBar().MixerLockList()[1].Level, 65535);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without a file, so no key of the case before can satisfy a check.
        // Removing a file that does not exist is no error here, which the first round relies on.
        std::filesystem::remove(folder.Path() / "clock.ini");
        OptionsModel model = Read();
        c.Set(model);
        Save(model);
        ClockSettingsReader clock;
        // The mixer and its menu are in place before the settings are loaded, because the
        // MixerLock case expects positions in that menu.
        clock.mixer = FakeMixer::WithVolumeControl(0, {{"PCM", "PCM", 100, 100, 0}});
        clock.app.VolumeBar().BuildVolumeMenu();
        c.Check(clock.Load());
        // And the dialog shows what it wrote.
        OptionsModel again = Read();
        // Goes through every key the dialog knows, not only those of this case, so a save that
        // disturbs another key is caught too.
        for (const TOptionKey& key : OptionKeys()) {
            EXPECT_EQ(again.Value(key.Section, key.Key), model.Value(key.Section, key.Key));
            EXPECT_EQ(again.Second(key.Section, key.Key), model.Second(key.Section, key.Key));
        }
        EXPECT_EQ(again.LockedLines(), model.LockedLines());
    }
}

TEST_F(OptionsModelTest, WindowKeysAndStartModeReadBack) {
    OptionsModel model = Read();
    model.SetNumber("System", "TaskSpeed", 0);
    model.SetSwitch("System", "StayOnTop", true);
    // The model's number 3 must be written as the word "CD Player", which is read straight from
    // the file below.
    model.SetWord("System", "StartWith", 3);
    Save(model);
    ClockSettingsReader clock;
    clock.Load();
    EXPECT_EQ(clock.host.TaskSpeed, 0);
    EXPECT_EQ(clock.host.StayOnTop, true);
    EXPECT_EQ(IniReadValue("System", "StartWith").Value, "CD Player");

    // -1 stands for no mode chosen, and must read back as -1 rather than as the first mode.
    model.SetWord("System", "StartWith", -1);
    model.SetSwitch("System", "StayOnTop", false);
    Save(model);
    // The same clock loads again with StayOnTop still on from the first load, so the file has to
    // turn it off; a default could not pass for it.
    clock.Load();
    EXPECT_EQ(clock.host.StayOnTop, false);
    EXPECT_EQ(Read().Word("System", "StartWith"), -1);
}

TEST_F(OptionsModelTest, SwitchesTurnedOffReadBackOff) {
    // Everything starts switched on in the file, so an "off" that was never written would leave
    // the clock with "on".
    folder.Write("clock.ini",
                 "[CD Player]\r\nShuffel=On\r\nRepeat=On,4\r\n[Video]\r\nCloseWin=On\r\n"
                 "[System]\r\nUseEvents=True\r\n");
    OptionsModel model = Read();
    ASSERT_TRUE(model.Switch("CD Player", "Repeat"));
    model.SetSwitch("CD Player", "Shuffel", false);
    model.SetSwitch("CD Player", "Repeat", false);
    model.SetSwitch("Video", "CloseWin", false);
    model.SetSwitch("System", "UseEvents", false);
    Save(model);
    ClockSettingsReader clock;
    const TClock& c = clock.Load();
    EXPECT_FALSE(c.CDPlayer().Settings().Shuffle);
    EXPECT_FALSE(c.CDPlayer().Settings().Repeat);
    EXPECT_EQ(c.CDPlayer().Settings().RepeatPasses, 4) << "the pass count stays";
    EXPECT_FALSE(c.MediaPlayer().VideoSettings().CloseWin);
    EXPECT_FALSE(ModeMenuItem(c, "Edit Events").Enabled);
}

TEST_F(OptionsModelTest, OnlyChangedKeysAreWrittenAndEverythingElseSurvives) {
    // Holds what a careless rewrite would lose: a comment, a hexadecimal number, a value that is
    // no number, an unknown key, an unknown section and an empty line.
    const std::string ini = "; my comment\r\n[Colors]\r\nBackground=$FF\r\nNumbers=oops\r\n"
                            "MyOwnKey=1,2\r\n\r\n[Elsewhere]\r\nx=y\r\n[Wave Files]\r\n"
                            "AlarmWave=On,?\r\nEventWave=On,e.wav\r\n";
    folder.Write("clock.ini", ini);
    OptionsModel model = Read();
    EXPECT_EQ(model.Number("Colors", "Background"), 0xFF);
    EXPECT_EQ(model.Number("Colors", "Numbers"), 0) << "not a number: the default";
    EXPECT_EQ(model.Word("Wave Files", "AlarmWave"), 1);
    // The "?" after the comma reads as no file name, yet it has to stay in the file as it is.
    EXPECT_EQ(model.Second("Wave Files", "AlarmWave"), "");

    // Setting values to what they already are writes nothing: the file stays byte for byte.
    model.SetNumber("Colors", "Background", 0xFF);
    model.SetWord("Wave Files", "AlarmWave", 1);
    // This key is not in the file and already reads as off, so the save must not add a [CD Player]
    // section for it.
    model.SetSwitch("CD Player", "Shuffel", false);
    Save(model);
    EXPECT_EQ(folder.Read("clock.ini"), ini);

    // A changed key keeps its line.
    model.SetNumber("Colors", "Numbers", 0x808080);
    Save(model);
    // Only the Numbers line differs: 0x808080 is written in decimal as 8421504, while the
    // untouched Background keeps its "$FF".
    EXPECT_EQ(folder.Read("clock.ini"),
              "; my comment\r\n[Colors]\r\nBackground=$FF\r\nNumbers=8421504\r\nMyOwnKey=1,2\r\n"
              "\r\n[Elsewhere]\r\nx=y\r\n[Wave Files]\r\nAlarmWave=On,?\r\nEventWave=On,e.wav\r\n");
}

TEST_F(OptionsModelTest, BinaryFileOpensWithWhatCanBeReadAndAFailedSaveSaysSo) {
    std::string junk = "\x01\x02\r\n[Colors]\r\nTrack=255\r\n";
    // The length is given because the piece begins with a NUL, at which a plain literal would end.
    junk += std::string("\0\xFF\xFE\x1A", 4);
    junk += "garbage";
    folder.Write("clock.ini", junk);
    OptionsModel model = Read();
    EXPECT_EQ(model.Number("Colors", "Track"), 255);
    // The default for a missing key, 0xC0C0C0 in hexadecimal.
    EXPECT_EQ(model.Number("Colors", "Background"), 12632256);

    // A folder the settings cannot be replaced in: the save fails with the module's error.
    model.SetNumber("Colors", "Track", 1);
    std::filesystem::remove(folder.Path() / "clock.ini");
    // A directory under the file's own name blocks the save even for root, whom file permissions
    // would not stop.
    std::filesystem::create_directory(folder.Path() / "clock.ini");
    // Starts at 0, so a non-zero value afterwards can only have come from Save.
    std::uint8_t error = 0;
    EXPECT_FALSE(model.Save(error));
    EXPECT_NE(error, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "clock.ini"));
}

TEST(MixerLines, NamedAsTheClocksVolumeMenuNamesThem) {
    ClockSettingsReader clock;
    // The second line has two different names, "Headphone Playback" and "Headphone", so the test
    // shows which of them becomes the caption.
    clock.mixer = FakeMixer::WithVolumeControl(
        0, {{"PCM", "PCM", 1, 1, 0}, {"Headphone Playback", "Headphone", 1, 1, 0}});
    clock.app.VolumeBar().BuildVolumeMenu();
    std::vector<std::string> captions;
    // The menu's list can hold null entries, which have no caption and are passed over.
    for (const TMenuItem* item : clock.app.VolumeBar().VolumeMenuItems())
        if (item)
            captions.push_back(item->Caption);
    EXPECT_EQ(LockableLineNames(clock.mixer), captions);
    // The captions are also compared with fixed names, as two empty or equally wrong lists would
    // agree with each other. MASTER comes first although it is not among the lines given above.
    EXPECT_EQ(captions, (std::vector<std::string>{"MASTER", "PCM", "Headphone"}));
}

} // namespace
