// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/desktop_player.h"

#include "media/media_device.h"
#include "media/media_tags.h"
#include "media/media_time.h"
#include "players/cd_player.h"
#include "players/mpeg_play.h"
#include "players/playlist_player.h"

namespace {

// Multiplying first keeps the fraction of a second: at the CD's 75 frames a second, 100 frames
// give 1333333 microseconds.
std::int64_t FramesToMicroseconds(std::int64_t frames) {
    return frames * 1000000 / CdFramesPerSecond;
}

} // namespace

// A player mode decides by itself, even when its player is stopped. Behind a clock mode the player
// must be in play, and the disc is asked first, so it wins if both are.
TDesktopPlayer::TSource TDesktopPlayer::Source() const {
    if (mode_ == cmCDPlayer)
        return TSource::CD;
    if (mode_ == cmMediaPlayer)
        return TSource::Media;
    if (cd_.InPlay())
        return TSource::CD;
    return media_.InPlay() ? TSource::Media : TSource::None;
}

bool TDesktopPlayer::HasPlayer() const {
    return Source() != TSource::None;
}

TPlayerStatus TDesktopPlayer::Status() const {
    switch (Source()) {
    case TSource::None:
        return TPlayerStatus::Stopped;
    case TSource::CD:
        return cd_.CDPlayState() == cdPlaying  ? TPlayerStatus::Playing
               : cd_.CDPlayState() == cdPaused ? TPlayerStatus::Paused
                                               : TPlayerStatus::Stopped;
    case TSource::Media:
        break;
    }
    // From here on the source is the list, whose state comes from whichever player handles the
    // current file.
    if (!media_.InPlay())
        return TPlayerStatus::Stopped;
    switch (media_.MediaKindOfCurrentFile()) {
    case mkMpegAudio:
        // MPEG audio has its own player, so the pause is asked of that one, and only once its
        // decoder is loaded; until then the file counts as playing.
        return media_.DecoderLoaded() && mpeg_.Paused() ? TPlayerStatus::Paused
                                                        : TPlayerStatus::Playing;
    case mkUnknown: // a list that reached a file it cannot play stays running, silent
        return TPlayerStatus::Playing;
    default:
        // Only a pause is told apart here: as the list is in play, every other state of the player
        // counts as playing.
        return player_.Mode() == mpPaused ? TPlayerStatus::Paused : TPlayerStatus::Playing;
    }
}

std::uint64_t TDesktopPlayer::ItemKey() const {
    switch (Source()) {
    case TSource::None:
        return 0;
    case TSource::CD:
        return DiscTrackKey(cd_.CurrentTrack());
    case TSource::Media:
        break;
    }
    const auto& list = media_.Playlist();
    // The index may lie past the end of the list, as with an empty one; the key is then 0, as for
    // no item.
    return media_.MediaIndex() < list.size() ? FileKey(list[media_.MediaIndex()]) : 0;
}

// Zero means that the item is not a disc track, and the callers use it as that test. A track entry
// in the list takes the disc's path through Item, Position and Seek just as the CD player's track
// does.
std::uint8_t TDesktopPlayer::DiscTrack() const {
    switch (Source()) {
    case TSource::None:
        return 0;
    case TSource::CD:
        return cd_.CurrentTrack();
    case TSource::Media:
        return media_.CurrentCDTrack();
    }
    return 0;
}

// The player gives its values in its current time format, so the format is switched for one
// reading and put back for the other code that relies on it.
std::uint32_t TDesktopPlayer::FileMilliseconds(bool length) const {
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfMilliseconds);
    const std::uint32_t value = length ? player_.Length() : player_.Position();
    player_.SetTimeFormat(format);
    return value;
}

std::int64_t TDesktopPlayer::DiscTrackLength(std::uint8_t track) const {
    // Zero stands for an unknown length; SeekDiscTrack then refuses every position.
    if (!player_.IsOpen() || player_.DeviceType != dtCDAudio)
        return 0;
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfTMSF); // a track's length comes as MSF
    const std::uint32_t length = player_.TrackLength(track);
    player_.SetTimeFormat(format);
    return FramesToMicroseconds(CdFramesFromMsf(length));
}

std::int64_t TDesktopPlayer::DiscLength() const {
    if (!player_.IsOpen() || player_.DeviceType != dtCDAudio)
        return 0;
    const TMPTimeFormats format = player_.TimeFormat();
    player_.SetTimeFormat(tfMSF);
    const std::uint32_t length = player_.Length();
    player_.SetTimeFormat(format);
    // A disc of 60:00:00 has 60 * 60 * 75 = 270000 frames, which become 3600000000 microseconds.
    return FramesToMicroseconds(CdFramesFromMsf(length));
}

TPlayerItem TDesktopPlayer::Item() const {
    // Disc tracks come first, whichever player they belong to; after this only a file of the list
    // can still be described.
    if (const std::uint8_t track = DiscTrack())
        return DescribeDiscTrack(track, DiscTrackLength(track), DiscLength());
    if (Source() != TSource::Media)
        return {};
    const auto& list = media_.Playlist();
    if (media_.MediaIndex() >= list.size())
        return {};
    const std::string& entry = list[media_.MediaIndex()];
    std::int64_t length = 0; // known once the file is open
    const bool idle = media_.MediaPlayState() == msIdle;
    if (media_.MediaKindOfCurrentFile() == mkMpegAudio) {
        // The decoder may still hold another file than the list's current entry, so its length is
        // taken only when the names match. The same holds for the other player below.
        if (media_.DecoderLoaded() && !idle && mpeg_.StreamName() == entry)
            length = std::int64_t(mpeg_.TotalLength()) * 1000;
    } else if (!idle && player_.IsOpen() && player_.FileName == entry) {
        length = std::int64_t(FileMilliseconds(true)) * 1000;
    }
    return DescribeFile(entry, length, ReadMediaTags(entry));
}

std::int64_t TDesktopPlayer::Position() const {
    // Without this a stopped player could still report the place where it last stood.
    if (Status() == TPlayerStatus::Stopped)
        return 0;
    if (const std::uint8_t track = DiscTrack()) {
        if (!player_.IsOpen())
            return 0;
        const TMPTimeFormats format = player_.TimeFormat();
        player_.SetTimeFormat(tfTMSF);
        const std::uint32_t position = player_.Position();
        player_.SetTimeFormat(format);
        // In TMSF the lowest byte is the track and the rest is the time within it. A reading from
        // another track would give a position that does not belong to this item.
        if (MediaByte(position, 0) != track)
            return 0; // between tracks
        // Shifting out the track leaves MSF: track 3 at 02:10:00 is 0x000A0203, the shift gives
        // 0x0A02, and 130 seconds make 130000000 microseconds.
        return FramesToMicroseconds(CdFramesFromMsf(position >> 8));
    }
    if (media_.MediaKindOfCurrentFile() == mkMpegAudio)
        return media_.DecoderLoaded() ? std::int64_t(mpeg_.GetCurrentPos()) * 1000 : 0;
    return player_.IsOpen() ? std::int64_t(FileMilliseconds(false)) * 1000 : 0;
}

bool TDesktopPlayer::CanSeek() const {
    if (Status() == TPlayerStatus::Stopped)
        return false;
    if (DiscTrack() != 0)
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

bool TDesktopPlayer::SeekDiscTrack(std::uint8_t track, std::int64_t position, bool paused) {
    // The end itself is outside: a position equal to the track's length is refused before the
    // player is touched.
    if (position < 0 || position >= DiscTrackLength(track))
        return false;
    // Rounded down to whole frames: 125500000 microseconds give 9412 frames, which are packed as 2
    // minutes, 5 seconds and 37 frames.
    const std::int64_t frames = position * CdFramesPerSecond / 1000000;
    player_.SetTimeFormat(tfTMSF);
    player_.SetStartPos(PackTMSF(track, unsigned(frames / CdFramesPerSecond / 60),
                                 unsigned(frames / CdFramesPerSecond % 60),
                                 unsigned(frames % CdFramesPerSecond)));
    // The last track has no next one to stop at, so no end is set for it. In TMSF a bare track
    // number means that track's start.
    if (player_.Tracks() > track)
        player_.SetEndPos(track + 1u); // as the track's play: to the next one's start
    player_.Play();
    // Playing is what moves the player to the new place, so a paused item is started and then
    // paused again.
    if (paused)
        player_.Pause();
    return true;
}

bool TDesktopPlayer::SeekFile(std::int64_t position, bool paused) {
    if (!player_.IsOpen() || position < 0 ||
        position / 1000 >= std::int64_t(FileMilliseconds(true)))
        return false;
    const TMPTimeFormats format = player_.TimeFormat();
    // The start position is read in the current time format, so the switch must come before
    // SetStartPos.
    player_.SetTimeFormat(tfMilliseconds);
    player_.SetStartPos(std::uint32_t(position / 1000));
    player_.Play();
    if (paused)
        player_.Pause();
    player_.SetTimeFormat(format);
    return true;
}

bool TDesktopPlayer::Seek(std::int64_t position) {
    if (!CanSeek())
        return false;
    // Taken before the seek, which starts the player and would lose the pause.
    const bool paused = Status() == TPlayerStatus::Paused;
    if (const std::uint8_t track = DiscTrack())
        return SeekDiscTrack(track, position, paused);
    return SeekFile(position, paused);
}

void TDesktopPlayer::Play() {
    switch (Status()) {
    case TPlayerStatus::Playing:
        return;
    case TPlayerStatus::Paused:
        Pause(); // the pause button continues
        return;
    case TPlayerStatus::Stopped:
        break;
    }
    // Nothing plays behind a clock mode: the player used last is chosen, as from the menu.
    if (mode_ != cmCDPlayer && mode_ != cmMediaPlayer)
        host_.ChoosePlayerMode(lastPlayerMode_ == cmCDPlayer && cd_.CDAvailable() &&
                                       cd_.TrackCount() > 0
                                   ? cmCDPlayer
                                   : cmMediaPlayer);
    // The mode is held by reference, so Press looks up its source afresh and reaches the player of
    // the mode chosen just above. The disc is chosen only when it was used last and is available
    // with tracks.
    Press(&TPlayerButtons::playbuttonClick);
}

// Both players share the button interface, so one member pointer serves either of them.
void TDesktopPlayer::Press(TPlayerButtons::Button button) {
    switch (Source()) {
    case TSource::None:
        break;
    case TSource::CD:
        (cd_.*button)();
        break;
    case TSource::Media:
        // Errors from the list's player go to the host's message box and do not reach the caller;
        // the disc's buttons are called directly.
        host_.ReportingErrors([this, button] { (media_.*button)(); });
        break;
    }
}

void TDesktopPlayer::Pause() {
    // A stopped player is left alone, so a pause never starts one.
    if (Status() != TPlayerStatus::Stopped)
        Press(&TPlayerButtons::pausebuttonClick);
}

void TDesktopPlayer::PlayPause() {
    if (Status() == TPlayerStatus::Stopped)
        Play();
    else
        Pause();
}

void TDesktopPlayer::Stop() {
    Press(&TPlayerButtons::stopbuttonClick);
}

void TDesktopPlayer::Next() {
    Press(&TPlayerButtons::nextbuttonClick);
    KeepClockModeDisplay();
}

void TDesktopPlayer::KeepClockModeDisplay() {
    // Looked at after the button has acted, so the redraw depends on the disc still being in play
    // then.
    if (Source() == TSource::CD && mode_ != cmCDPlayer)
        host_.UpdateModeLabels();
}

void TDesktopPlayer::Previous() {
    // Behind a clock mode the button is not on screen; the list going on there steps back as it
    // steps forward.
    if (Source() == TSource::Media && mode_ != cmMediaPlayer)
        host_.ReportingErrors([this] {
            // Only a running list steps back here; any other play behind a clock mode is left as
            // it is.
            if (media_.MediaPlayState() == msPlayingList)
                media_.PreviousEntry();
        });
    else
        Press(&TPlayerButtons::prevbuttonClick);
    KeepClockModeDisplay();
}
