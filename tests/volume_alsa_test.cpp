// The volume menu and bar over the real ALSA mixer, against a private sound server's null sink.
#include "platform/alsa_mixer.h"
#include "tests/clock_services.h"
#include "tests/pulse_server.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// "chronella_lines" adds two source lines backed by the sink's volume: a single-channel "PCM"
// and a stereo line whose name is too long for the menu.
const char* const TestControls = R"(
ctl.chronella_lines {
    type remap
    child { type pulse }
    map {
        "name='PCM Playback Volume'" { "name='Master Playback Volume'" { vindex.0 0 } }
        "name='Surround Channel Mixer Playback Volume'" {
            "name='Master Playback Volume'" { vindex.0 0 vindex.1 1 }
        }
    }
}
)";

class VolumeAlsaTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new PulseServer(TestControls);
        static int argc = 1;
        static char name[] = "volume_alsa_test";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        delete server_;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->Running()) << server_->Log();
        server_->Pactl("set-sink-volume chronella 65536");
        server_->Pactl("set-sink-mute chronella 0");
    }

    TClockServices Services(Mixer& mixer) {
        return {services_.clock,    services_.host, services_.bleep, services_.wave,
                services_.shutdown, mixer,          services_.media};
    }

    // The sink's raw volume of the left and right channel.
    static std::pair<long, long> SinkVolume() {
        const std::string out = server_->Pactl("get-sink-volume chronella");
        const auto channel = [&](const char* label) {
            const auto at = out.find(label);
            return at == std::string::npos ? -1L : std::strtol(out.c_str() + at + 12, nullptr, 10);
        };
        return {channel("front-left: "), channel("front-right:")};
    }

    // The first column of the knob on the bar, -1 when there is none.
    static int KnobColumn(const TClock& clock) {
        for (int x = 0; x < 60; ++x)
            if (clock.volume.Pixel(x, 5) == clock.Colors.Volume)
                return x;
        return -1;
    }

    // Runs the event loop until `done` holds, for five seconds at most.
    static bool RunEventsUntil(const std::function<bool()>& done) {
        QTimer wake;
        wake.start(10);
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }

    ClockServicesFixture services_;
    static PulseServer* server_;
    static QCoreApplication* app_;
};

PulseServer* VolumeAlsaTest::server_ = nullptr;
QCoreApplication* VolumeAlsaTest::app_ = nullptr;

TEST_F(VolumeAlsaTest, MenuListsTheLinesTheMixerReports) {
    AlsaMixer mixer("chronella_lines");
    TClock clock(Services(mixer));
    clock.BuildVolumeMenu();
    std::vector<std::string> captions;
    for (const auto& item : clock.PopupMenu2.Items())
        captions.push_back(item->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"MASTER", "PCM", "Surround Channel"}));
    EXPECT_EQ(clock.VolumeLine, 0);
}

TEST_F(VolumeAlsaTest, DragMovesTheSinkVolumeAndUnmutes) {
    server_->Pactl("set-sink-mute chronella 1");
    AlsaMixer mixer;
    TClock clock(Services(mixer));
    clock.BuildVolumeMenu();
    clock.volumeMouseDown(TMouseButton::mbLeft, 29, 5);
    clock.volumeMouseMove(TMouseButton::mbLeft, 29, 5);
    EXPECT_EQ(SinkVolume(), std::make_pair(32767L, 32767L)); // level 32767
    EXPECT_EQ(server_->Pactl("get-sink-mute chronella"), "Mute: no\n");
}

TEST_F(VolumeAlsaTest, KnobFollowsAnOutsideChange) {
    AlsaMixer mixer;
    TClock clock(Services(mixer));
    clock.BuildVolumeMenu();
    clock.RepaintSurface(clock.volume);
    ASSERT_EQ(KnobColumn(clock), 52);

    server_->Pactl("set-sink-volume chronella 0");
    EXPECT_TRUE(RunEventsUntil([&] { return KnobColumn(clock) == 2; }));
    server_->Pactl("set-sink-volume chronella 32768");
    EXPECT_TRUE(RunEventsUntil([&] { return KnobColumn(clock) == 27; }));
}

TEST_F(VolumeAlsaTest, LockedMasterSnapsBackAfterAnOutsideChange) {
    AlsaMixer mixer;
    TClock clock(Services(mixer));
    clock.BuildVolumeMenu();
    ASSERT_TRUE(clock.AddMixerLock("MASTER", 10)); // 43690 of 65535
    clock.MixerControlChange();
    EXPECT_EQ(SinkVolume(), std::make_pair(43691L, 43691L));

    server_->Pactl("set-sink-volume chronella 1000");
    EXPECT_TRUE(RunEventsUntil([&] { return SinkVolume() == std::make_pair(43691L, 43691L); }));
    EXPECT_TRUE(RunEventsUntil([&] { return KnobColumn(clock) == 35; }));
}

} // namespace
