// The real program playing a disc image into a private sound server: the CD Player mode chosen
// from the mode menu, the play button pressed, and what the window shows and the sink hears.
#include "display/label.h"
#include "tests/cd_test_disc.h"
#include "tests/face_reader.h"
#include "tests/monitor_recording.h"
#include "tests/pulse_server.h"
#include "tests/running_clock.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <QImage>

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kSilver = 0xC0C0C0;

// The label's pixels as '#' for text and '.' for anything else, row after row.
std::string LabelMap(const std::function<bool(int, int)>& text) {
    std::string map;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 81; ++x)
            map += text(x, y) ? '#' : '.';
        map += '\n';
    }
    return map;
}

// What a label of the clock's default colours shows for this caption.
std::string CaptionMap(const std::string& caption) {
    TLabel label(84, 11, {.Name = "Small Fonts", .Height = 9, .Color = kBlack}, kSilver);
    label.SetCaption(caption);
    return LabelMap([&](int x, int y) { return label.Surface.Pixel(x, y) == kBlack; });
}

// The label whose top-left corner is at `at` in the window.
std::string WindowLabelMap(const QImage& window, QPoint at) {
    return LabelMap([&](int x, int y) { return window.pixel(at + QPoint(x, y)) == qRgb(0, 0, 0); });
}

// Seconds shown by the secondary display in its hours, minutes and seconds layout; -1 when a
// digit does not read.
int SecondaryDisplaySeconds(const QImage& window) {
    const auto lit = [&](int x, int y) { return window.pixel(x, y) == qRgb(0, 0, 0); };
    const int origins[] = {1, 11, 24, 34, 47, 57};
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = face_reader::Digit(lit, 88 + origins[i], 32 + 4, face_reader::kSmall);
        if (digits[i] < 0)
            return -1;
    }
    return (digits[0] * 10 + digits[1]) * 3600 + (digits[2] * 10 + digits[3]) * 60 +
           digits[4] * 10 + digits[5];
}

// The share of the left channel's energy at this frequency: about 1 for a pure tone of it.
double ToneShare(const std::string& sound, double hertz) {
    const std::size_t count = sound.size() / 4;
    const double step = 2 * std::numbers::pi * hertz / 44100.0;
    double re = 0, im = 0, energy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto low = std::uint8_t(sound[4 * i]);
        const double sample =
            std::int16_t(std::uint16_t(low | std::uint8_t(sound[4 * i + 1]) << 8));
        re += sample * std::cos(step * double(i));
        im += sample * std::sin(step * double(i));
        energy += sample * sample;
    }
    return energy == 0 ? 0 : 2 * (re * re + im * im) / (double(count) * energy);
}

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
    const auto windows = [&] {
        return RunTool("xdotool",
                       {"search", "--onlyvisible", "--pid", QString::number(chronella.processId())})
            .split('\n')
            .size();
    };
    const auto before = windows();
    Mouse({30, 5}, {"click", "3"});
    ASSERT_TRUE(Eventually([&] { return windows() > before; }, 30)) << "no menu window";
    RunTool("xdotool", {"key", "--delay", "150", "Down", "Down", "Down", "Down", "Return"});
    const QPoint modeLabel(5, 33), trackLabel(5, 43);
    ASSERT_TRUE(Eventually(
        [&] { return WindowLabelMap(Grab(), modeLabel) == CaptionMap("CD - 1 of 3"); }, 30))
        << WindowLabelMap(Grab(), modeLabel);
    EXPECT_EQ(WindowLabelMap(Grab(), trackLabel), CaptionMap("TRACK 1"));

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
    EXPECT_EQ(WindowLabelMap(Grab(), trackLabel), CaptionMap("TRACK 1"));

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
