// SPDX-License-Identifier: GPL-3.0-or-later
// The real program playing a list into a private sound server: the Media Player mode chosen from
// the mode menu, the play button pressed, the labels following the list, and a wave file and an
// MP3 heard one after the other on the sink.
#include "tests/program_readback.h"
#include "tests/recorded_clock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace program_readback;

class MediaPlayerProgram : public RecordedClock {
protected:
    void BeforeRecording() override {
        // A wave file of one tone and an MP3 of another.
        const QString wave = dir.filePath("first.wav"), song = dir.filePath("second.mp3");
        const QString mp3Source = dir.filePath("second.wav");
        RunTool("sox",
                {"-n", "-r", "44100", "-c", "2", "-b", "16", wave, "synth", "4", "sine", "440"});
        RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", mp3Source, "synth", "4", "sine",
                        "880"});
        RunTool("lame", {"--quiet", "-b", "128", mp3Source, song});
        ASSERT_TRUE(QFile::exists(wave) && QFile::exists(song)) << "sox or lame failed";
        std::ofstream(dir.filePath("playlist.tmp").toStdString(), std::ios::binary)
            << wave.toStdString() << "\r\n"
            << song.toStdString() << "\r\n";
    }
    bool Labels(const std::string& mode, const std::string& track) const {
        const QImage shown = Grab();
        return WindowLabelMap(shown, kModeLabel) == CaptionMap(mode) &&
               WindowLabelMap(shown, kTrackLabel) == CaptionMap(track);
    }
};

TEST_F(MediaPlayerProgram, PlaysTheListFileAfterFileAndTheLabelsFollowIt) {
    // The mode menu, its third item from the end (the CD Player item is there only with a
    // disc device, and Edit Events is off).
    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Up", "Up", "Up", "Return"}));
    ASSERT_TRUE(Eventually([&] { return Labels("MPlayer - 1 of 2", "first"); }, 30))
        << WindowLabelMap(Grab(), kModeLabel) << WindowLabelMap(Grab(), kTrackLabel);

    Mouse({21, 64}, {"click", "1"}); // play, the second button of the player's bar
    const std::size_t oneSecond = 44100 * 4;
    ASSERT_TRUE(Eventually([&] { return recording->Sound().size() >= oneSecond; }, 60))
        << recording->Sound().size() << " bytes of sound";
    const std::string first = recording->Sound().substr(0, oneSecond);
    EXPECT_GT(ToneShare(first, 440), 0.5);
    EXPECT_LT(ToneShare(first, 880), 0.05);

    // At the end of the wave file the list goes on with the MP3.
    EXPECT_TRUE(Eventually([&] { return Labels("MPlayer - 2 of 2", "second"); }, 60))
        << WindowLabelMap(Grab(), kModeLabel) << WindowLabelMap(Grab(), kTrackLabel);
    std::string last;
    EXPECT_TRUE(Eventually(
        [&] {
            const std::string sound = recording->Sound();
            if (sound.size() < 6 * oneSecond)
                return false;
            last = sound.substr(sound.size() - oneSecond);
            return ToneShare(last, 880) > 0.5;
        },
        60))
        << recording->Sound().size() << " bytes of sound; 880 Hz share of the last second "
        << ToneShare(last, 880);
}

} // namespace
