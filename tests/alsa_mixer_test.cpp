// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/alsa_mixer.h"
#include "audio/line_short_name.h"
#include "tests/fake_mixer.h"
#include "tests/pulse_mixer_fixture.h"

#include <gtest/gtest.h>
#include <utility>

#include <QCoreApplication>

// Checks the mixer from its arithmetic up to a running sound server. The scale tests convert raw
// volumes to levels 0 to 65535 and back, and the name tests shorten line names; neither needs a
// mixer. One shared list of writes then runs on both the fake and the ALSA mixer, so that tests
// built on the fake stay valid. The fixture tests write through the mixer and ask the sink for the
// result, or change the sink and wait for the event. In a TMixerLevels, -1 means that the line has
// no such channel or switch.
void PrintTo(const TMixerLevels& l, std::ostream* os) {
    *os << "{" << l.Left << ", " << l.Right << ", " << l.Mute << "}";
}

namespace {

TEST(MixerScale, RawVolumeToLevel) {
    struct Case {
        long Raw, Min, Max;
        int Level;
    };
    // In 0..87, raw 44 gives 44 * 65535 / 87 = 33144.1, so 33144; in 0..65536, raw 32768 gives
    // 32767.5 and rounds up to 32768. Raw values outside the range count as its nearer end, and an
    // empty range such as 5..5 gives 0 instead of a division by zero.
    const Case cases[] = {
        {0, 0, 65536, 0},
        {65536, 0, 65536, 65535},
        {32768, 0, 65536, 32768},
        {16384, 0, 65536, 16384},
        {0, 0, 87, 0},
        {87, 0, 87, 65535},
        {44, 0, 87, 33144},
        {-10239, -10239, 0, 0},
        {0, -10239, 0, 65535},
        {-5, 0, 87, 0},
        {100, 0, 87, 65535},
        {7, 5, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RawToLevel(c.Raw, c.Min, c.Max), c.Level)
            << c.Raw << " in " << c.Min << ".." << c.Max;
    }
}

TEST(MixerScale, LevelToRawVolume) {
    struct Case {
        int Level;
        long Min, Max, Raw;
    };
    // Level 32768 in 0..87 gives 43.5007 and must round to 44, where cutting would give 43. Levels
    // below 0 or above 65535 land on the ends, and the empty range 5..5 gives its only value.
    const Case cases[] = {
        {0, 0, 65536, 0},   {65535, 0, 65536, 65536}, {0, 0, 87, 0},         {65535, 0, 87, 87},
        {32768, 0, 87, 44}, {0, -10239, 0, -10239},   {65535, -10239, 0, 0}, {-1, 0, 87, 0},
        {70000, 0, 87, 87}, {100, 5, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelToRaw(c.Level, c.Min, c.Max), c.Raw)
            << c.Level << " in " << c.Min << ".." << c.Max;
    }
}

// The range 0..65536 has one value more than there are levels, so no two levels need to share one.
// Level 32768 is written as 32768.50001, rounded to 32769, and read back as 32768.49998, rounded
// to 32768. A coarse range such as 0..87 cannot do this.
TEST(MixerScale, EveryLevelSurvivesAWriteAndReadOnAFineRange) {
    for (int level = 0; level <= 65535; ++level) {
        // ASSERT ends the test at the first wrong level, where EXPECT could report thousands.
        ASSERT_EQ(RawToLevel(LevelToRaw(level, 0, 65536), 0, 65536), level);
    }
}

TEST(MixerLineNames, IndexIsAppendedAndNamesAreCutAtWholeCharacters) {
    struct Case {
        const char* Element;
        unsigned Index;
        std::size_t Limit;
        const char* Name;
    };
    // Index 0 adds nothing to the name. The limit counts bytes: the last name has 15 bytes before
    // its two-byte a-umlaut, which would end at 17, so a limit of 16 leaves 15. Its literal is
    // split because the "e" after \x9F would be read as another hex digit.
    const Case cases[] = {
        {"Master", 0, 64, "Master"},
        {"PCM", 1, 64, "PCM 1"},
        {"Surround Channel Mixer", 0, 16, "Surround Channel"},
        {"Gr\xC3\xB6\xC3\x9F"
         "er Lautst\xC3\xA4rke",
         0, 16,
         "Gr\xC3\xB6\xC3\x9F"
         "er Lautst"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MixerLineName(c.Element, c.Index, c.Limit), c.Name);
    }
}

// Short names fit the bar's frame: at most ten characters, the words abbreviated longest first,
// then run together, then cut; the index stays.
TEST(MixerLineNames, ShortNamesHaveAtMostTenCharacters) {
    struct Case {
        const char* Name;
        const char* Short;
    };
    // "Bass Speaker" is done once its longest word is "Spkr", as nine characters fit. "Surround
    // Channel Mixer" still has 13 as "Srnd Chnl Mxr" and 11 without spaces, so the last letter is
    // cut. With " 12" to keep, only seven characters are left for the words.
    const Case cases[] = {
        {"Master", "Master"},
        {"Headphone", "Headphone"},
        {"Lautst\xC3\xA4rke", "Lautst\xC3\xA4rke"}, // ten characters in eleven bytes
        {"Bass Speaker", "Bass Spkr"},
        {"Headphone Mic", "Hdphn Mic"},
        {"Internal Speaker", "IntrnlSpkr"},
        {"Front Mic Boost", "FrntMicBst"},
        {"IEC958 Default PCM", "IEC958Dflt"},
        {"Surround Channel Mixer", "SrndChnlMx"},
        {"Surround Channel Mixer 12", "SrndChn 12"},
        {"Gro\xC3\x9F"
         "e Lautst\xC3\xA4rke",
         "Gr\xC3\x9FLtst\xC3\xA4rk"},
        {"A B C D E F G H I J K", "ABCDEFGHIJ"},
        {"x 123456789012", "x123456789"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineShortName(c.Name), c.Short) << c.Name;
    }
}

// The fake stands in for the real mixer in other tests, so both must treat writes alike. Line
// `stereo` has two channels and a mute switch, line `mono` one channel and no switch.
void ExpectWritesReadBackAsTheRealMixerDoes(Mixer& mixer, int stereo, int mono) {
    mixer.WriteLevels(0, stereo, 70000, -5, 1);
    EXPECT_EQ(mixer.ReadLevels(0, stereo), (TMixerLevels{65535, 0, 1}));
    // A mute of -1 leaves the switch alone, so the 1 from the write before is read back.
    mixer.WriteLevels(0, stereo, 100, 100, -1);
    EXPECT_EQ(mixer.ReadLevels(0, stereo), (TMixerLevels{100, 100, 1}));
    // The right level and the mute have nowhere to go on this line: they are dropped and read back
    // as -1.
    mixer.WriteLevels(0, mono, 200, 300, 0);
    EXPECT_EQ(mixer.ReadLevels(0, mono), (TMixerLevels{200, -1, -1}));
    mixer.WriteLevels(0, 99, 1, 1, 1);
    EXPECT_EQ(mixer.ReadLevels(0, 99), (TMixerLevels{-1, -1, -1}));
    EXPECT_EQ(mixer.ReadLevels(1, MixerMasterLine), (TMixerLevels{-1, -1, -1}));
}

TEST(FakeMixer, TreatsWritesAsTheRealMixerDoes) {
    FakeMixer mixer = FakeMixer::WithVolumeControl(0, {{"PCM", "PCM", 0, -1, -1}});
    ExpectWritesReadBackAsTheRealMixerDoes(mixer, MixerMasterLine, 0);

    int events = 0;
    // The handler is set after the writes and still hears of them, because changes wait in the
    // fake until DeliverChanges. The total of 4 below is these three and the one from Change.
    mixer.SetChangeHandler([&] { ++events; });
    EXPECT_EQ(mixer.DeliverChanges(), 3); // the three writes that changed something
    mixer.WriteLevels(0, 0, 200, 200, 0);
    EXPECT_EQ(mixer.DeliverChanges(), 0);
    mixer.Change();
    EXPECT_EQ(mixer.DeliverChanges(), 1);
    EXPECT_EQ(events, 4);
}

using AlsaMixerTest = PulseMixerTest;

TEST_F(AlsaMixerTest, DefaultMixerIsOneDeviceWithVolumeControlAndMaster) {
    AlsaMixer mixer;
    EXPECT_EQ(mixer.DeviceCount(), 1);
    ASSERT_EQ(mixer.DestinationCount(), 1);
    EXPECT_EQ(mixer.DestinationName(0), "Volume Control");
    EXPECT_EQ(mixer.LineName(0, MixerMasterLine), "Master");
    EXPECT_EQ(mixer.LineCount(0), 0); // the sound server's only other element records
    EXPECT_EQ(mixer.ReadLevels(0, MixerMasterLine), (TMixerLevels{65535, 65535, 0}));
    EXPECT_EQ(mixer.DestinationName(1), "");
}

TEST_F(AlsaMixerTest, SourceLinesAreTheOtherPlaybackElements) {
    AlsaMixer mixer("chronella_lines");
    EXPECT_EQ(mixer.LineName(0, MixerMasterLine), "Master");
    ASSERT_EQ(mixer.LineCount(0), 2);
    EXPECT_EQ(mixer.LineName(0, 0), "PCM");
    EXPECT_EQ(mixer.LineName(0, 1), "Surround Channel Mixer");
    EXPECT_EQ(mixer.LineShortName(0, 1), "SrndChnlMx");
    EXPECT_EQ(mixer.ReadLevels(0, 0), (TMixerLevels{65535, -1, -1}));
}

// Without a "Master" element there is no master line to offer, and the destination is not the
// one that gets a "MASTER" item.
TEST_F(AlsaMixerTest, MixerWithoutMasterHasNoMasterLine) {
    AlsaMixer mixer("chronella_nomaster");
    ASSERT_EQ(mixer.DeviceCount(), 1);
    EXPECT_EQ(mixer.DestinationName(0), "Playback");
    EXPECT_EQ(mixer.LineName(0, MixerMasterLine), "");
    EXPECT_EQ(mixer.ReadLevels(0, MixerMasterLine), (TMixerLevels{-1, -1, -1}));
    ASSERT_EQ(mixer.LineCount(0), 2);
    EXPECT_EQ(mixer.LineName(0, 0), "Headphone");
    // This element has a switch but no volume, and the next one a volume but no switch; each
    // absent part reads as -1 on its own.
    EXPECT_EQ(mixer.ReadLevels(0, 0), (TMixerLevels{-1, -1, 0}));
    EXPECT_EQ(mixer.LineName(0, 1), "Speaker");
    EXPECT_EQ(mixer.ReadLevels(0, 1), (TMixerLevels{65535, 65535, -1}));
}

TEST_F(AlsaMixerTest, WritesReachTheSinkWithBothEndsExact) {
    AlsaMixer mixer;
    struct Case {
        int Left, Right;
        long RawLeft, RawRight;
    };
    // The middle case shows the rounding at the sink: level 32768 becomes raw 32769 and still
    // reads back as 32768.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{65535, 65535, 65536, 65536},
                          Case{65535, 0, 65536, 0}, Case{32768, 32768, 32769, 32769}}) {
        mixer.WriteLevels(0, MixerMasterLine, c.Left, c.Right, 0);
        EXPECT_EQ(SinkVolume(), std::make_pair(c.RawLeft, c.RawRight));
        EXPECT_EQ(mixer.ReadLevels(0, MixerMasterLine), (TMixerLevels{c.Left, c.Right, 0}));
    }
    mixer.WriteLevels(0, MixerMasterLine, 0, 0, 1);
    EXPECT_TRUE(SinkMuted());
    mixer.WriteLevels(0, MixerMasterLine, 100, 100, -1);
    EXPECT_TRUE(SinkMuted());
    mixer.WriteLevels(0, MixerMasterLine, 100, 100, 0);
    EXPECT_FALSE(SinkMuted());
}

TEST_F(AlsaMixerTest, SingleChannelLineSetsOnlyItsChannel) {
    AlsaMixer mixer("chronella_lines");
    mixer.WriteLevels(0, 0, 0, 65535, 1);
    EXPECT_EQ(mixer.ReadLevels(0, 0), (TMixerLevels{0, -1, -1}));
    EXPECT_EQ(SinkVolume(), std::make_pair(0L, 65536L));
    EXPECT_FALSE(SinkMuted());
}

TEST_F(AlsaMixerTest, TreatsWritesAsTheFakeDoes) {
    AlsaMixer mixer("chronella_lines");
    ExpectWritesReadBackAsTheRealMixerDoes(mixer, MixerMasterLine, 0);
}

TEST_F(AlsaMixerTest, ChangesRaiseTheEventOnTheEventLoop) {
    AlsaMixer mixer;
    int events = 0;
    mixer.SetChangeHandler([&] { ++events; });

    server_->Pactl("set-sink-volume chronella 16384");
    server_->Pactl("set-sink-mute chronella 1");
    // The levels are polled while events run, because a change made outside the mixer is seen only
    // once the event loop has handled it.
    EXPECT_TRUE(RunEventsUntil([&] {
        return mixer.ReadLevels(0, MixerMasterLine) == TMixerLevels{16384, 16384, 1};
    }));
    EXPECT_GT(events, 0);

    events = 0;
    mixer.WriteLevels(0, MixerMasterLine, 1000, 1000, 0);
    EXPECT_EQ(events, 0); // never from inside the call
    EXPECT_TRUE(RunEventsUntil([&] { return events > 0; }));

    events = 0;
    mixer.WriteLevels(0, MixerMasterLine, 1000, 1000, -1);
    // Gives an event raised by mistake the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 0); // nothing changed
}

TEST_F(AlsaMixerTest, MixerThatCannotOpenHasNoDevice) {
    for (const char* device : {"chronella_dead", "no_such_mixer"}) {
        AlsaMixer mixer(device);
        EXPECT_EQ(mixer.DeviceCount(), 0) << device;
        EXPECT_EQ(mixer.DestinationCount(), 0);
        EXPECT_EQ(mixer.DestinationName(0), "");
        EXPECT_EQ(mixer.LineCount(0), 0);
        EXPECT_EQ(mixer.LineName(0, MixerMasterLine), "");
        // Without a device a write does nothing and a read gives -1 throughout, so callers need
        // not check DeviceCount first.
        mixer.WriteLevels(0, MixerMasterLine, 0, 0, 1);
        EXPECT_EQ(mixer.ReadLevels(0, MixerMasterLine), (TMixerLevels{-1, -1, -1}));
    }
}

} // namespace
