// The secondary display and the mode and track labels.
#include "app/clock.h"
#include "display/seven_segment.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::uint8_t kBlank = 10;
// Digit origins from the left; every digit's top row is 5.
constexpr int kDigitX[6] = {1, 11, 24, 34, 47, 57};
constexpr int kDigitY = 4;

// A value that is no single digit shows as a blank rather than as a wrong digit.
std::uint8_t Digit(unsigned value) {
    return value <= 9 ? std::uint8_t(value) : kBlank;
}

// A caption joined from text and decimal numbers in a fixed buffer, with no string built for
// it. A longer caption is cut off, as the label would cut it anyway.
class CaptionText {
public:
    CaptionText& operator<<(std::string_view text) {
        const std::size_t n = std::min(text.size(), sizeof text_ - size_);
        std::copy_n(text.data(), n, text_ + size_);
        size_ += n;
        return *this;
    }
    CaptionText& operator<<(unsigned long long number) {
        const auto [end, error] = std::to_chars(text_ + size_, text_ + sizeof text_, number);
        if (error == std::errc())
            size_ = std::size_t(end - text_);
        return *this;
    }
    operator std::string_view() const { return {text_, size_}; }

private:
    char text_[48];
    std::size_t size_ = 0;
};

} // namespace

void TClock::DrawSmallDisplay(TClockTime time, std::uint8_t style) {
    SmallDisplayValue = time;
    SmallDisplayStyle = style;
    plocha2.Pen.Color = style == 1 ? Colors.Background : Colors.Numbers;
    if (style == 1 || style == 10)
        style = 0;

    plocha2.Rectangle(20, 14, 22, 16);
    plocha2.Rectangle(20, 9, 22, 11);

    // The last separator is a low dot in the long layout (HH:MM.SS) and a raised mark in the
    // short one (MM:SS'cc); the other layout's one is painted out, so a change of layout leaves
    // nothing standing.
    const bool longLayout = time.Hour != 0 || style != 0;
    plocha2.Rectangle(43, longLayout ? 17 : 6, 45, longLayout ? 19 : 9);
    plocha2.Pen.Color = Colors.Background;
    plocha2.Rectangle(43, longLayout ? 6 : 17, 45, longLayout ? 9 : 19);

    const std::uint16_t fields[3] = {longLayout ? time.Hour : time.Minute,
                                     longLayout ? time.Minute : time.Second,
                                     longLayout ? time.Second : time.Hundredth};
    const int blankDigit = longLayout ? style - 1 : 0; // 1 to 6 from the left, else none
    for (int i = 0; i < 6; ++i) {
        const unsigned field = fields[i / 2];
        std::uint8_t digit = Digit(i % 2 == 0 ? field / 10 : field % 10);
        if (i + 1 == blankDigit)
            digit = kBlank;
        DrawSmallDigit(plocha2, Colors.Numbers, Colors.Background, kDigitX[i], kDigitY, digit);
    }
}

void TClock::plocha2Paint() {
    DrawSmallDisplay(SmallDisplayValue, SmallDisplayStyle);
}

void TClock::UpdateModeLabels() {
    // What the players do behind a clock mode: a file playing, else a CD track playing.
    auto showBackgroundPlayback = [&] {
        if (media_.MediaPlayState() == 2 || media_.MediaPlayState() == 3)
            tracklabel.SetCaption(media_.CurrentMediaFileName());
        else if (cd_.CDPlayState() == 1)
            tracklabel.SetCaption(CaptionText() << "TRACK " << unsigned(cd_.CurrentTrack()));
        else
            tracklabel.SetCaption("");
    };

    switch (CurrentMode) {
    case cmAlarm:
        modelabel.SetCaption("ALARM");
        showBackgroundPlayback();
        alarm_.DrawIdleDisplay();
        break;
    case cmStopwatch:
        modelabel.SetCaption("STOPWT");
        showBackgroundPlayback();
        stopwatch_.DrawIdleDisplay();
        break;
    case cmTimer:
        modelabel.SetCaption("TIMER");
        showBackgroundPlayback();
        countdown_.DrawIdleDisplay();
        break;
    case cmCDPlayer:
        if (cd_.TrackCount() == 0) {
            modelabel.SetCaption("CD Player");
            tracklabel.SetCaption("NO DISC");
        } else {
            modelabel.SetCaption(CaptionText()
                                 << "CD - " << cd_.OrderPos() << " of " << cd_.TrackCount());
            tracklabel.SetCaption(CaptionText() << "TRACK " << unsigned(cd_.CurrentTrack()));
        }
        break;
    case cmMediaPlayer:
        if (media_.Playlist().empty()) {
            modelabel.SetCaption("Media Player");
            tracklabel.SetCaption("No file(s)");
        } else {
            modelabel.SetCaption(CaptionText() << "MPlayer - " << media_.MediaIndex() + 1u << " of "
                                               << media_.Playlist().size());
            tracklabel.SetCaption(media_.CurrentMediaFileName());
        }
        break;
    }
}
