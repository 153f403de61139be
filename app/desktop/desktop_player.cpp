// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's media controls (media keys, the sound menu): the player they act on, what they
// are shown of it, and their actions, each the handler of the player button it stands for.
#include "app/clock/clock.h"
#include "media/media_tags.h"
#include "media/media_time.h"

namespace {

std::int64_t FramesToMicroseconds(std::int64_t frames) {
    return frames * 1000000 / CdFramesPerSecond;
}

} // namespace

TClock::TDesktopSource TClock::DesktopSource() const {
    if (CurrentMode_ == cmCDPlayer)
        return TDesktopSource::CD;
    if (CurrentMode_ == cmMediaPlayer)
        return TDesktopSource::Media;
    if (cd_.CDPlayState() != 0)
        return TDesktopSource::CD;
    const std::uint8_t state = media_.MediaPlayState();
    return state == 2 || state == 3 ? TDesktopSource::Media : TDesktopSource::None;
}

bool TClock::DesktopHasPlayer() const {
    return DesktopSource() != TDesktopSource::None;
}

TPlayerStatus TClock::DesktopStatus() {
    switch (DesktopSource()) {
    case TDesktopSource::None:
        return TPlayerStatus::Stopped;
    case TDesktopSource::CD:
        return cd_.CDPlayState() == 1   ? TPlayerStatus::Playing
               : cd_.CDPlayState() == 2 ? TPlayerStatus::Paused
                                        : TPlayerStatus::Stopped;
    case TDesktopSource::Media:
        break;
    }
    const std::uint8_t state = media_.MediaPlayState();
    if (state != 2 && state != 3)
        return TPlayerStatus::Stopped;
    switch (media_.MediaKindOfCurrentFile()) {
    case mkMpegAudio:
        return media_.DecoderLoaded() && mpeg_.Paused() ? TPlayerStatus::Paused
                                                        : TPlayerStatus::Playing;
    case mkUnknown: // a list that reached a file it cannot play stays running, silent
        return TPlayerStatus::Playing;
    default:
        return player_.Mode() == mpPaused ? TPlayerStatus::Paused : TPlayerStatus::Playing;
    }
}

std::uint64_t TClock::DesktopItemKey() const {
    switch (DesktopSource()) {
    case TDesktopSource::None:
        return 0;
    case TDesktopSource::CD:
        return DiscTrackKey(cd_.CurrentTrack());
    case TDesktopSource::Media:
        break;
    }
    const auto& list = media_.Playlist();
    return media_.MediaIndex() < list.size() ? FileKey(list[media_.MediaIndex()]) : 0;
}

std::uint8_t TClock::DesktopDiscTrack() const {
    switch (DesktopSource()) {
    case TDesktopSource::None:
        return 0;
    case TDesktopSource::CD:
        return cd_.CurrentTrack();
    case TDesktopSource::Media:
        return media_.CurrentCDTrack();
    }
    return 0;
}

std::uint32_t TClock::FileMilliseconds(bool length) {
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfMilliseconds);
    const std::uint32_t value = length ? player_.Length() : player_.Position();
    player_.SetTimeFormat(format);
    return value;
}

std::int64_t TClock::DiscTrackLength(std::uint8_t track) {
    if (!player_.IsOpen() || player_.DeviceType != dtCDAudio)
        return 0;
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfTMSF); // a track's length comes as MSF
    const std::uint32_t length = player_.TrackLength(track);
    player_.SetTimeFormat(format);
    return FramesToMicroseconds(CdFramesFromMsf(length));
}

std::int64_t TClock::DiscLength() {
    if (!player_.IsOpen() || player_.DeviceType != dtCDAudio)
        return 0;
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfMSF);
    const std::uint32_t length = player_.Length();
    player_.SetTimeFormat(format);
    return FramesToMicroseconds(CdFramesFromMsf(length));
}

TPlayerItem TClock::DesktopItem() {
    if (const std::uint8_t track = DesktopDiscTrack())
        return DescribeDiscTrack(track, DiscTrackLength(track), DiscLength());
    if (DesktopSource() != TDesktopSource::Media)
        return {};
    const auto& list = media_.Playlist();
    if (media_.MediaIndex() >= list.size())
        return {};
    const std::string& entry = list[media_.MediaIndex()];
    std::int64_t length = 0; // known once the file is open
    const std::uint8_t state = media_.MediaPlayState();
    if (media_.MediaKindOfCurrentFile() == mkMpegAudio) {
        if (media_.DecoderLoaded() && state != 0 && mpeg_.StreamName() == entry)
            length = std::int64_t(mpeg_.TotalLength()) * 1000;
    } else if (state != 0 && player_.IsOpen() && player_.FileName == entry) {
        length = std::int64_t(FileMilliseconds(true)) * 1000;
    }
    return DescribeFile(entry, length, ReadMediaTags(entry));
}

std::int64_t TClock::DesktopPosition() {
    if (DesktopStatus() == TPlayerStatus::Stopped)
        return 0;
    if (const std::uint8_t track = DesktopDiscTrack()) {
        if (!player_.IsOpen())
            return 0;
        const TMPTimeFormats format = player_.TimeFormat();
        player_.SetTimeFormat(tfTMSF);
        const std::uint32_t position = player_.Position();
        player_.SetTimeFormat(format);
        if (MediaByte(position, 0) != track)
            return 0; // between tracks
        return FramesToMicroseconds(CdFramesFromMsf(position >> 8));
    }
    if (media_.MediaKindOfCurrentFile() == mkMpegAudio)
        return media_.DecoderLoaded() ? std::int64_t(mpeg_.GetCurrentPos()) * 1000 : 0;
    return player_.IsOpen() ? std::int64_t(FileMilliseconds(false)) * 1000 : 0;
}

bool TClock::DesktopCanSeek() {
    if (DesktopStatus() == TPlayerStatus::Stopped)
        return false;
    if (DesktopDiscTrack() != 0)
        return true;
    switch (media_.MediaKindOfCurrentFile()) {
    case mkWave:
    case mkMidi:
    case mkVideo:
    case mkMpegVideo:
        return true;
    default:
        return false; // the MPEG player starts a file only from its beginning
    }
}

bool TClock::SeekDiscTrack(std::uint8_t track, std::int64_t position, bool paused) {
    if (position < 0 || position >= DiscTrackLength(track))
        return false;
    const std::int64_t frames = position * CdFramesPerSecond / 1000000;
    player_.SetTimeFormat(tfTMSF);
    player_.SetStartPos(PackTMSF(track, unsigned(frames / CdFramesPerSecond / 60),
                                 unsigned(frames / CdFramesPerSecond % 60),
                                 unsigned(frames % CdFramesPerSecond)));
    if (player_.Tracks() > track)
        player_.SetEndPos(track + 1u); // as the track's play: to the next one's start
    player_.Play();
    if (paused)
        player_.Pause();
    return true;
}

bool TClock::SeekFile(std::int64_t position, bool paused) {
    if (!player_.IsOpen() || position < 0 ||
        position / 1000 >= std::int64_t(FileMilliseconds(true)))
        return false;
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfMilliseconds);
    player_.SetStartPos(std::uint32_t(position / 1000));
    player_.Play();
    if (paused)
        player_.Pause();
    player_.SetTimeFormat(format);
    return true;
}

bool TClock::DesktopSeek(std::int64_t position) {
    if (!DesktopCanSeek())
        return false;
    const bool paused = DesktopStatus() == TPlayerStatus::Paused;
    if (const std::uint8_t track = DesktopDiscTrack())
        return SeekDiscTrack(track, position, paused);
    return SeekFile(position, paused);
}

void TClock::DesktopPlay() {
    switch (DesktopStatus()) {
    case TPlayerStatus::Playing:
        return;
    case TPlayerStatus::Paused:
        DesktopPause(); // the pause button continues
        return;
    case TPlayerStatus::Stopped:
        break;
    }
    if (CurrentMode_ == cmCDPlayer || CurrentMode_ == cmMediaPlayer) {
        playbuttonClick();
        return;
    }
    // Nothing plays behind the clock mode: the player used last is chosen, as from the menu,
    // and its play button pressed.
    if (LastPlayerMode_ == cmCDPlayer && cd_.CDAvailable() && cd_.TrackCount() > 0)
        CDPlayer1Click();
    else
        PlayerClick();
    if (CurrentMode_ == cmCDPlayer || CurrentMode_ == cmMediaPlayer)
        playbuttonClick();
}

void TClock::DesktopPause() {
    const TPlayerStatus status = DesktopStatus();
    if (status == TPlayerStatus::Stopped)
        return;
    if (DesktopSource() == TDesktopSource::CD)
        cd_.pausebuttonClick();
    else
        ReportingErrors([this] { media_.pausebuttonClick(); });
}

void TClock::DesktopPlayPause() {
    if (DesktopStatus() == TPlayerStatus::Stopped)
        DesktopPlay();
    else
        DesktopPause();
}

void TClock::DesktopStop() {
    switch (DesktopSource()) {
    case TDesktopSource::None:
        break;
    case TDesktopSource::CD:
        cd_.stopbuttonClick();
        break;
    case TDesktopSource::Media:
        ReportingErrors([this] { media_.stopbuttonClick(); });
        break;
    }
}

// The disc's next and previous show its position; behind a clock mode, the mode's display is
// drawn again over it.
void TClock::KeepClockModeDisplay() {
    if (CurrentMode_ != cmCDPlayer)
        UpdateModeLabels();
}

void TClock::DesktopNext() {
    switch (DesktopSource()) {
    case TDesktopSource::None:
        break;
    case TDesktopSource::CD:
        cd_.nextbuttonClick();
        KeepClockModeDisplay();
        break;
    case TDesktopSource::Media:
        ReportingErrors([this] { media_.nextbuttonClick(); });
        break;
    }
}

void TClock::DesktopPrevious() {
    switch (DesktopSource()) {
    case TDesktopSource::None:
        break;
    case TDesktopSource::CD:
        cd_.prevbuttonClick();
        KeepClockModeDisplay();
        break;
    case TDesktopSource::Media:
        // Behind a clock mode the button is not on screen; the list going on there steps back
        // as it steps forward.
        ReportingErrors([this] {
            if (CurrentMode_ == cmMediaPlayer || media_.MediaPlayState() == 3)
                media_.PreviousEntry();
        });
        break;
    }
}
