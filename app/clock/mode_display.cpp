// SPDX-License-Identifier: GPL-3.0-or-later
// What the face, the secondary display and the labels show of the current mode: each clock
// mode and player says what it shows, the components draw it.
#include "app/clock/clock.h"
#include "platform/clock_source.h"

#include <algorithm>
#include <charconv>

namespace {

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

void TClock::DrawAlarmSymbol(bool on) {
    face_.DrawAlarmSymbol(on);
}

void TClock::DrawSmallDisplay(TClockTime time, std::uint8_t style) {
    secondary_.DrawSmallDisplay(time, style);
}

void TClock::UpdateShutdownSymbol() {
    switch (CurrentMode_) {
    case cmAlarm:
        face_.DrawShutdownSymbol(alarm_.AlarmAction() == aaShutdown);
        break;
    case cmStopwatch:
        face_.DrawShutdownSymbol(false);
        break;
    case cmTimer:
        face_.DrawShutdownSymbol(countdown_.TimerAction() == aaShutdown);
        break;
    case cmCDPlayer:
        face_.DrawShutdownSymbol(cd_.Settings().Shutdown);
        break;
    case cmMediaPlayer:
        face_.DrawShutdownSymbol(media_.Settings().Shutdown);
        break;
    }
}

void TClock::plochaPaint() {
    UpdateModeLabels();
    face_.DrawFaceTime(10, 10);
    face_.DrawFaceDate(110, 17, services_.Clock.Now());
    DrawAlarmSymbol(alarm_.AlarmState() == asArmed);
    UpdateShutdownSymbol();
}

void TClock::UpdateModeLabels() {
    // What the players do behind a clock mode: a file playing, else a CD track playing.
    auto showBackgroundPlayback = [&] {
        if (media_.MediaPlayState() == 2 || media_.MediaPlayState() == 3)
            secondary_.TrackLabel().SetCaption(media_.CurrentMediaFileName());
        else if (cd_.CDPlayState() == 1)
            secondary_.TrackLabel().SetCaption(CaptionText()
                                               << "TRACK " << unsigned(cd_.CurrentTrack()));
        else
            secondary_.TrackLabel().SetCaption("");
    };

    switch (CurrentMode_) {
    case cmAlarm:
        secondary_.ModeLabel().SetCaption("ALARM");
        showBackgroundPlayback();
        alarm_.DrawIdleDisplay();
        break;
    case cmStopwatch:
        secondary_.ModeLabel().SetCaption("STOPWT");
        showBackgroundPlayback();
        stopwatch_.DrawIdleDisplay();
        break;
    case cmTimer:
        secondary_.ModeLabel().SetCaption("TIMER");
        showBackgroundPlayback();
        countdown_.DrawIdleDisplay();
        break;
    case cmCDPlayer:
        if (cd_.TrackCount() == 0) {
            secondary_.ModeLabel().SetCaption("CD Player");
            secondary_.TrackLabel().SetCaption("NO DISC");
        } else {
            secondary_.ModeLabel().SetCaption(CaptionText() << "CD - " << cd_.OrderPos() << " of "
                                                            << cd_.TrackCount());
            secondary_.TrackLabel().SetCaption(CaptionText()
                                               << "TRACK " << unsigned(cd_.CurrentTrack()));
        }
        break;
    case cmMediaPlayer:
        if (media_.Playlist().empty()) {
            secondary_.ModeLabel().SetCaption("Media Player");
            secondary_.TrackLabel().SetCaption("No file(s)");
        } else {
            secondary_.ModeLabel().SetCaption(CaptionText()
                                              << "MPlayer - " << media_.MediaIndex() + 1u << " of "
                                              << media_.Playlist().size());
            secondary_.TrackLabel().SetCaption(media_.CurrentMediaFileName());
        }
        break;
    }
}
