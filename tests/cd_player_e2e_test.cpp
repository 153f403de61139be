// The real program playing a disc image into a private sound server: the CD Player mode chosen
// from the mode menu, the play button pressed, and what the window shows and the sink hears.
#include "tests/cd_test_disc.h"
#include "tests/program_readback.h"
#include "tests/recorded_clock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace program_readback;

class CdPlayerProgram : public RecordedClock {
protected:
    void BeforeRecording() override {
        // Each track a tone of its own; the first one long enough to watch it play.
        WriteCdImage(Disc(), {{40 * 75, 440}, {2 * 75, 660}, {2 * 75, 880}});
    }
    QStringList Arguments() const override { return {"--cd-image", QString(Disc().c_str())}; }
    std::filesystem::path Disc() const { return dir.filePath("disc.cue").toStdString(); }
};

TEST_F(CdPlayerProgram, PlaysTheFirstTrackChosenFromTheMenuAndShowsItsPlace) {
    // The mode menu, its fourth item.
    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(Eventually(
        [&] { return WindowLabelMap(Grab(), kModeLabel) == CaptionMap("CD - 1 of 3"); }, 30))
        << WindowLabelMap(Grab(), kModeLabel);
    EXPECT_EQ(WindowLabelMap(Grab(), kTrackLabel), CaptionMap("TRACK 1"));

    Mouse({21, 64}, {"click", "1"}); // play, the second button of the player's bar
    int position = -1;
    ASSERT_TRUE(Eventually(
        [&] {
            position = SecondaryDisplaySeconds(Grab());
            return position >= 1;
        },
        60))
        << "the position shown: " << position;
    EXPECT_TRUE(Eventually([&] { return SecondaryDisplaySeconds(Grab()) > position; }, 60))
        << "the position stays at " << position;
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
