// SPDX-License-Identifier: GPL-3.0-or-later
// The volume menu and bar over the real ALSA mixer, against a private sound server's null sink.
#include "audio/alsa_mixer.h"
#include "tests/clock_services.h"
#include "tests/pulse_mixer_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

class VolumeAlsaTest : public PulseMixerTest {
protected:
    // Rebuilds the fixture's services with the given mixer in place of the fake one. The list is
    // positional, so it must keep the member order of TClockServices. The tests declare the mixer
    // before the clock, so it is destroyed after it.
    TClockServices Services(Mixer& mixer) {
        TClockServices services = services_.Services();
        return {services.Clock,    services.Host,   services.Bleep,           services.Wave,
                services.Shutdown, mixer,           services.Media,           services.MakeTimer,
                services.Notifier, services.Spoken, services.MakeWakeUpTimer, services.Sleep};
    }

    // The first column of the knob on the bar, -1 when there is none.
    static int KnobColumn(const TClock& clock) {
        // Row 5 crosses the knob at its full width, so the first hit is its left edge.
        for (int x = 0; x < 60; ++x)
            if (clock.VolumeBar().Surface().Pixel(x, 5) == clock.Colors().Volume)
                return x;
        return -1;
    }

    ClockServicesFixture services_;
};

TEST_F(VolumeAlsaTest, MenuListsTheLinesTheMixerReports) {
    AlsaMixer mixer("chronella_lines");
    TClock clock(Services(mixer));
    clock.VolumeBar().BuildVolumeMenu();
    std::vector<std::string> captions;
    for (const auto& item : clock.VolumeBar().PopupMenu2().Items())
        captions.push_back(item->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"MASTER", "PCM", "SrndChnlMx"}));
    EXPECT_EQ(clock.VolumeBar().VolumeLine(), 0);
}

// Plain ALSA without a "Master" element: no "MASTER" item, and the bar starts on the first line
// that has a volume, where a drag moves the sink.
TEST_F(VolumeAlsaTest, WithoutMasterTheBarStartsOnALineWithAVolume) {
    AlsaMixer mixer("chronella_nomaster");
    TClock clock(Services(mixer));
    clock.VolumeBar().BuildVolumeMenu();
    std::vector<std::string> captions;
    for (const auto& item : clock.VolumeBar().PopupMenu2().Items())
        captions.push_back(item->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Headphone", "Speaker"}));
    EXPECT_EQ(clock.VolumeBar().VolumeLine(), 2);
    // The press alone sets nothing; the move does. Column 29 is 25 of the 50 steps from 4 to 54,
    // and 65535 * 25 / 50 is cut to 32767.
    clock.volumeMouseDown(TMouseButton::mbLeft, 29, 5);
    clock.volumeMouseMove(TMouseButton::mbLeft, 29, 5);
    EXPECT_EQ(SinkVolume(), std::make_pair(32767L, 32767L));
}

TEST_F(VolumeAlsaTest, DragMovesTheSinkVolumeAndUnmutes) {
    // Muted before the mixer is opened, so the "no" at the end can only come from the drag.
    server_->Pactl("set-sink-mute chronella 1");
    AlsaMixer mixer;
    TClock clock(Services(mixer));
    clock.VolumeBar().BuildVolumeMenu();
    clock.volumeMouseDown(TMouseButton::mbLeft, 29, 5);
    clock.volumeMouseMove(TMouseButton::mbLeft, 29, 5);
    EXPECT_EQ(SinkVolume(), std::make_pair(32767L, 32767L)); // level 32767
    EXPECT_EQ(server_->Pactl("get-sink-mute chronella"), "Mute: no\n");
}

TEST_F(VolumeAlsaTest, KnobFollowsAnOutsideChange) {
    AlsaMixer mixer;
    TClock clock(Services(mixer));
    clock.VolumeBar().BuildVolumeMenu();
    clock.RepaintSurface(clock.VolumeBar().Surface());
    ASSERT_EQ(KnobColumn(clock), 52);

    server_->Pactl("set-sink-volume chronella 0");
    // The change reaches the bar through the event loop, so the test has to run events until the
    // knob has moved. Full volume stands at column 52, silence at 2, and 32768 at 2 + 25 = 27.
    EXPECT_TRUE(RunEventsUntil([&] { return KnobColumn(clock) == 2; }));
    server_->Pactl("set-sink-volume chronella 32768");
    EXPECT_TRUE(RunEventsUntil([&] { return KnobColumn(clock) == 27; }));
}

TEST_F(VolumeAlsaTest, LockedMasterSnapsBackAfterAnOutsideChange) {
    AlsaMixer mixer;
    TClock clock(Services(mixer));
    clock.VolumeBar().BuildVolumeMenu();
    ASSERT_TRUE(clock.VolumeBar().AddMixerLock("MASTER", 10)); // 43690 of 65535
    clock.VolumeBar().MixerControlChange();
    // The lock asks for 10 * 65535 / 15 = 43690; the sink reports 43691 after the conversion on
    // the way.
    EXPECT_EQ(SinkVolume(), std::make_pair(43691L, 43691L));

    server_->Pactl("set-sink-volume chronella 1000");
    // Nothing calls MixerControlChange here: the outside change itself must make the bar write the
    // locked level again. The knob then stands at 2 + 33 = 35.
    EXPECT_TRUE(RunEventsUntil([&] { return SinkVolume() == std::make_pair(43691L, 43691L); }));
    EXPECT_TRUE(RunEventsUntil([&] { return KnobColumn(clock) == 35; }));
}

} // namespace
