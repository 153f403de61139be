// The real program playing a disc image into a private sound server: the CD Player mode chosen
// from the mode menu, the play button pressed, and what the window shows and the sink hears.
#include "tests/cd_test_disc.h"
#include "tests/monitor_recording.h"
#include "tests/program_readback.h"
#include "tests/pulse_server.h"
#include "tests/running_clock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace program_readback;

class CdPlayerProgram : public RunningClock {
protected:
    void BeforeStart() override {
        server = std::make_unique<PulseServer>();
        ASSERT_TRUE(server->Running()) << server->Log();
        // Each track a tone of its own; the first one long enough to watch it play.
        WriteCdImage(Disc(), {{40 * 75, 440}, {2 * 75, 660}, {2 * 75, 880}});
        recording = std::make_unique<MonitorRecording>(*server, "chronella.monitor",
                                                       dir.filePath("monitor.raw").toStdString());
    }
    QStringList Arguments() const override { return {"--cd-image", QString(Disc().c_str())}; }
    void TearDown() override {
        RunningClock::TearDown();
        recording.reset();
        server.reset();
    }
    std::filesystem::path Disc() const { return dir.filePath("disc.cue").toStdString(); }

    std::unique_ptr<PulseServer> server;
    std::unique_ptr<MonitorRecording> recording;
};

TEST_F(CdPlayerProgram, PlaysTheFirstTrackChosenFromTheMenuAndShowsItsPlace) {
    // The mode menu, its fourth item.
    Mouse({30, 5}, {"click", "3"});
    RunTool("xdotool", {"key", "--delay", "150", "Down", "Down", "Down", "Down", "Return"});
    EXPECT_TRUE(Eventually(
        [&] { return WindowLabelMap(Grab(), kModeLabel) == CaptionMap("CD - 1 of 3"); }, 30))
        << WindowLabelMap(Grab(), kModeLabel);
    EXPECT_EQ(WindowLabelMap(Grab(), kTrackLabel), CaptionMap("TRACK 1"));

    Mouse({21, 64}, {"click", "1"}); // play, the second button of the player's bar
    int shown = -1;
    ASSERT_TRUE(Eventually(
        [&] {
            shown = SecondaryDisplaySeconds(Grab());
            return shown >= 1;
        },
        60))
        << "the position shown: " << shown;
    EXPECT_TRUE(Eventually([&] { return SecondaryDisplaySeconds(Grab()) > shown; }, 60))
        << "the position stays at " << shown;
    EXPECT_EQ(WindowLabelMap(Grab(), kTrackLabel), CaptionMap("TRACK 1"));

    // Two seconds of sound, wherever they start, are the first track's tone.
    const std::size_t twoSeconds = 2 * 44100 * 4;
    ASSERT_TRUE(Eventually([&] { return recording->Sound().size() >= twoSeconds; }, 60))
        << recording->Sound().size() << " bytes of sound";
    const std::string sound = recording->Sound().substr(0, twoSeconds);
    EXPECT_GT(ToneShare(sound, 440), 0.5);
    EXPECT_LT(ToneShare(sound, 660), 0.05);
    EXPECT_LT(ToneShare(sound, 880), 0.05);
}

} // namespace
