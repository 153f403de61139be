// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/playlist_player.h"

#include "media/media_device.h"
#include "media/media_time.h"
#include "players/media_player_host.h"
#include "players/mpeg_play.h"
#include "players/playlist_file.h"
#include "players/random.h"
#include "settings/setting_values.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr const char* PlaylistFileName = "playlist.tmp";
constexpr std::uint8_t SmallDisplayHMS = 11;
constexpr std::uint16_t DecoderEndTicks = 3;

// The kinds played by the media player component.
bool IsMediaDeviceKind(TMediaKind kind) {
    // mkMpegAudio and mkUnknown both give false, so false alone does not mean an MP3:
    // FollowMediaPlayback tests for mkMpegAudio as well, while the stop and pause buttons send
    // both kinds down the decoder branch.
    return kind == mkWave || kind == mkVideo || kind == mkMpegVideo || kind == mkMidi ||
           kind == mkCDTrack;
}

bool FileExists(const std::string& path) {
    struct stat status;
    // stat follows symbolic links, so a link counts by its target and a dangling one is reported
    // as missing.
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// The track of a CD-track entry: the number in characters 6 to 8 of its name (Track07 is 7).
std::optional<std::uint8_t> CDTrackNumber(std::string_view name) {
    // With fewer than six characters there is no digit to read; the check also keeps substr(5, 3)
    // from throwing on a start beyond the end of the name.
    if (name.size() < 6)
        return std::nullopt;
    const std::string_view digits = name.substr(5, 3);
    unsigned track = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), track);
    // Every character taken must be a digit and the value must fit the returned byte: "Track12"
    // gives 12, while "Track7a" and "Track256" give no track.
    if (error != std::errc() || end != digits.data() + digits.size() || track > 255)
        return std::nullopt;
    return std::uint8_t(track);
}

// Hours, minutes and seconds packed in bytes 0, 1 and 2.
TClockTime HMSTime(std::uint32_t hms) {
    TClockTime time;
    time.Hour = std::uint16_t(MediaByte(hms, 0));
    time.Minute = std::uint16_t(MediaByte(hms, 1));
    time.Second = std::uint16_t(MediaByte(hms, 2));
    return time;
}

} // namespace

void TPlaylistPlayer::PlayerClick() {
    if (host_.InMediaPlayerMode())
        return;
    host_.PrepareMediaPlayerMode();
    host_.EnterMediaPlayerMode();
    // Only an idle player rereads the list. If a file is playing or stopped but still open, a
    // reload could put another entry under MediaIndex_ and shuffle the order in mid-run.
    if (MediaPlayState_ == msIdle)
        ReloadPlaylist();
    host_.UpdateModeLabels();
    host_.UpdateShutdownSymbol();
}

void TPlaylistPlayer::ReloadPlaylist() {
    std::vector<std::string> entries;
    // The file is read into a local vector first, so a failed read leaves both the list and the
    // current index untouched.
    if (!ReadPlaylistFile(PlaylistFileName, entries))
        return;
    Playlist_ = std::move(entries);
    host_.PlayerChanged();
    if (MediaSettings_.Shuffle)
        ShufflePlaylist();
    // An index left behind by a longer list starts the new one from the top.
    if (MediaIndex_ >= Playlist_.size())
        SetMediaIndex(0);
}

void TPlaylistPlayer::ShufflePlaylist() {
    if (Playlist_.empty())
        return;
    random_.RandomReseed();
    const auto n = std::uint32_t(Playlist_.size());
    // Makes 2n - 1 random swaps, so 9 for a list of five. The early return for an empty list
    // matters here: with n at 0 the unsigned bound would wrap to the largest 32-bit value.
    // MediaIndex_ stays put, so a different entry may become the current one.
    for (std::uint32_t i = 0; i < 2 * n - 1; ++i) {
        const std::uint32_t a = random_.RandomBelow(n);
        const std::uint32_t b = random_.RandomBelow(n);
        std::swap(Playlist_[a], Playlist_[b]);
    }
    host_.PlayerChanged();
}

TMediaKind TPlaylistPlayer::MediaKindOfCurrentFile() const {
    if (MediaIndex_ >= Playlist_.size())
        return mkUnknown;
    std::string_view name = Playlist_[MediaIndex_];
    name.remove_prefix(name.rfind('/') + 1); // npos + 1 is 0: no folder
    // Everything after the first "." of the name; a name without one has no extension.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return mkUnknown;
    const std::string_view rest = name.substr(dot + 1);
    char extension[4];
    // The longest known extension, "MPEG", has four characters. Anything longer cannot match, and
    // refusing it here keeps the transform below inside the four-byte buffer.
    if (rest.size() > sizeof extension)
        return mkUnknown;
    // Upper-cases only a to z by hand, so the result does not depend on the locale and other bytes
    // pass through unchanged.
    std::transform(rest.begin(), rest.end(), extension,
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    const std::string_view upper(extension, rest.size());
    static constexpr std::pair<std::string_view, TMediaKind> kinds[] = {
        {"WAV", mkWave},      {"MP3", mkMpegAudio}, {"MP2", mkMpegAudio},
        {"AVI", mkVideo},     {"MPG", mkMpegVideo}, {"MPEG", mkMpegVideo},
        {"DAT", mkMpegVideo}, {"MID", mkMidi},      {"CDA", mkCDTrack},
    };
    for (const auto& [text, kind] : kinds)
        if (upper == text)
            return kind;
    return mkUnknown;
}

TPlayerCaptions TPlaylistPlayer::Captions() const {
    if (Playlist_.empty())
        return {TCaptionText("Media Player"), TCaptionText("No file(s)")};
    // Adding 1u makes the 0-based index 1-based and selects the numeric overload, so index 1 in a
    // list of nine reads "2 of 9".
    return {TCaptionText() << "MPlayer - " << MediaIndex_ + 1u << " of " << Playlist_.size(),
            CurrentMediaFileName()};
}

// The result is a view into the playlist string itself. It must be used or copied before the list
// is replaced, shuffled or inserted into.
std::string_view TPlaylistPlayer::CurrentMediaFileName() const {
    if (Playlist_.empty())
        return "No file(s)";
    if (MediaIndex_ >= Playlist_.size())
        return {}; // the list was reloaded shorter than the index
    std::string_view name = Playlist_[MediaIndex_];
    name.remove_prefix(name.rfind('/') + 1); // npos + 1 is 0: no folder
    // Cut from the end up to and including the last "."; a name without one ends up empty.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
}

std::uint8_t TPlaylistPlayer::CurrentCDTrack() const {
    if (MediaKindOfCurrentFile() != mkCDTrack)
        return 0;
    return CDTrackNumber(CurrentMediaFileName()).value_or(0);
}

void TPlaylistPlayer::ApplyMp3Priority() {
    const auto& words = kPriorityWords;
    const auto match = std::find(std::begin(words), std::end(words), AudioSettings_.Mp3Priority);
    // The position of the word in kPriorityWords is cast straight to TPlayPriority, so that table
    // must keep the enum's order, from Idle to TimeCritical. A word not in the table leaves the
    // player's priority as it was.
    if (match != std::end(words))
        mpeg_.SetPlayerPriority(TPlayPriority(match - std::begin(words)));
}

bool TPlaylistPlayer::PlayCurrentEntry() {
    if (Playlist_.empty())
        return false;
    if (MediaIndex_ >= Playlist_.size())
        SetMediaIndex(0);
    // The kind is used twice: first to set the component's device type, which has to be in place
    // before PlayFile or PlayCDTrack opens it, then, once the file is known to exist, to pick the
    // routine that starts it. MPEG audio leaves the device type alone because it does not use that
    // component.
    const TMediaKind kind = MediaKindOfCurrentFile();
    switch (kind) {
    case mkWave:
        player_.DeviceType = dtWaveAudio;
        break;
    case mkVideo:
        player_.DeviceType = dtAVIVideo;
        break;
    case mkMpegVideo:
        player_.DeviceType = dtAutoSelect;
        break;
    case mkMidi:
        player_.DeviceType = dtSequencer;
        break;
    case mkCDTrack:
        player_.DeviceType = dtCDAudio;
        break;
    case mkMpegAudio:
    case mkUnknown:
        break;
    }
    const std::string& entry = Playlist_[MediaIndex_];
    // A CD track is no file here: it is found on the disc by its number.
    if (kind != mkCDTrack && !FileExists(entry)) {
        host_.ShowTrackCaption("File not found");
        if (InPlay())
            SetPlayState(msIdle);
        return false;
    }
    switch (kind) {
    case mkWave:
    case mkVideo:
    case mkMpegVideo:
    case mkMidi:
        return PlayFile(entry);
    case mkMpegAudio:
        return PlayMpegAudio(entry);
    case mkCDTrack:
        return PlayCDTrack();
    case mkUnknown:
        break;
    }
    return false;
}

bool TPlaylistPlayer::PlayFile(const std::string& entry) {
    StopMpegAudio(); // one file sounds at a time
    const TMPModes mode = player_.Mode();
    // The file name alone is not enough, because it remains set when the device no longer has the
    // file open; the mode must also be one in which a file is held. Otherwise the name is assigned
    // and the file opened anew before Play.
    const bool holdsEntry = entry == player_.FileName && (mode == mpStopped || mode == mpPlaying ||
                                                          mode == mpPaused || mode == mpOpen);
    // A device still holding the file continues it, or starts it again from its end.
    if (!holdsEntry) {
        player_.FileName = entry;
        player_.Open();
    }
    player_.Play();
    SetPlayState(msPlayingList);
    host_.UpdateModeLabels();
    return true;
}

bool TPlaylistPlayer::PlayMpegAudio(const std::string& entry) {
    // The decoder is loaded on the first MPEG entry, not at start-up. The flag is set only after
    // LoadDecoder returns, so if it throws, the next attempt loads again and no other method calls
    // into a library that is not there.
    if (!DecoderLoaded_) {
        mpeg_.LoadDecoder();
        DecoderLoaded_ = true;
    }
    // Mode 3 covers a paused stream too, so a paused file is also stopped and closed before the
    // new stream name is set and opened.
    if (mpeg_.GetPlayerMode() == 3) {
        mpeg_.Stop();
        mpeg_.Close();
    }
    mpeg_.SetStreamName(entry);
    mpeg_.Open();
    if (mpeg_.GetPlayerMode() == 1) {
        mpeg_.Play();
        ApplyMp3Priority();
    }
    SetPlayState(msPlayingList);
    host_.UpdateModeLabels();
    return true;
}

bool TPlaylistPlayer::PlayCDTrack() {
    const auto track = CDTrackNumber(CurrentMediaFileName());
    if (!track)
        return false;
    StopMpegAudio();
    player_.FileName.clear();
    player_.Open();
    // The format must be set before the start and end positions, because it makes the component
    // read those numbers as tracks.
    player_.SetTimeFormat(tfTMSF);
    player_.SetStartPos(*track);
    // The end is the start of the following track: track 7 of a 12-track disc plays from 7 to 8.
    // The last track has no successor, so no end is set for it.
    if (player_.Tracks() > *track)
        player_.SetEndPos(*track + 1u);
    SetPlayState(msPlayingList);
    host_.UpdateModeLabels();
    player_.Play();
    return true;
}

void TPlaylistPlayer::StopMpegAudio() {
    // The flag is tested first, so the decoder is asked for its mode only while its library is
    // loaded.
    if (DecoderLoaded_ && mpeg_.GetPlayerMode() == 3)
        mpeg_.Stop();
}

void TPlaylistPlayer::playbuttonClick() {
    if (!host_.InMediaPlayerMode() && MediaPlayState_ != msPlayingList)
        return;
    PlayCurrentEntry();
    host_.PlayerChanged(); // a paused file plays on, one at its end again
}

void TPlaylistPlayer::stopbuttonClick() {
    // Cleared even when nothing is playing, so the next run counts its repeat passes from zero.
    MediaRepeatPass_ = 0;
    if (MediaPlayState_ == msIdle)
        return;
    if (IsMediaDeviceKind(MediaKindOfCurrentFile())) {
        if (InPlay())
            player_.Stop();
        if (VideoSettings_.CloseWin) {
            player_.Close();
            SetPlayState(msIdle);
        } else {
            SetPlayState(msStopped); // the file stays open, and a video its window
        }
    } else {
        StopMpegAudio();
        SetPlayState(msIdle);
    }
}

void TPlaylistPlayer::pausebuttonClick() {
    if (IsMediaDeviceKind(MediaKindOfCurrentFile())) {
        // The component's own mode decides between pause and resume. MediaPlayState_ cannot, since
        // it stays the same while a file is paused.
        const TMPModes mode = player_.Mode();
        if (mode == mpPlaying)
            player_.Pause();
        else if (mode == mpPaused)
            player_.Resume();
    } else if (MediaPlayState_ != msIdle && DecoderLoaded_) {
        mpeg_.SetPaused(!mpeg_.Paused());
    }
    host_.PlayerChanged();
}

void TPlaylistPlayer::nextbuttonClick() {
    if (!host_.InMediaPlayerMode() && MediaPlayState_ != msPlayingList)
        return;
    if (Playlist_.empty())
        return;
    // After the last entry the index wraps to the first. Adding 1u compares in a wider type, so
    // the sum cannot wrap at 65535 before the comparison.
    SetMediaIndex(MediaIndex_ + 1u < Playlist_.size() ? std::uint16_t(MediaIndex_ + 1) : 0);
    GoToCurrentEntry();
}

void TPlaylistPlayer::prevbuttonClick() {
    if (host_.InMediaPlayerMode())
        PreviousEntry();
}

void TPlaylistPlayer::PreviousEntry() {
    if (Playlist_.empty())
        return;
    // In a list of nine, index 0 goes to 8 and index 8 to 7. An index past the end also goes to
    // the last entry.
    SetMediaIndex(MediaIndex_ == 0 || MediaIndex_ >= Playlist_.size()
                      ? std::uint16_t(Playlist_.size() - 1)
                      : std::uint16_t(MediaIndex_ - 1));
    GoToCurrentEntry();
}

void TPlaylistPlayer::GoToCurrentEntry() {
    host_.UpdateModeLabels();
    if (InPlay()) {
        // Starting the entry sets msPlayingList whatever the state was, so stepping away from a
        // file that was playing alone turns it into list play from there on.
        player_.Close();
        PlayCurrentEntry();
    }
}

void TPlaylistPlayer::ejectbuttonClick() {
    host_.RunPlaylistEditor();
    // The state is kept before stopbuttonClick changes it, because the choice after the reload
    // depends on what was playing when the editor closed.
    const TMediaPlayState state = MediaPlayState_;
    if (state == msPlayingFile || state == msPlayingList)
        stopbuttonClick();
    SetMediaIndex(0);
    ReloadPlaylist();
    if (state == msPlayingFile)
        SetPlayState(msIdle);
    else if (state == msPlayingList)
        PlayCurrentEntry(); // the new list starts at its first entry
    host_.UpdateModeLabels();
}

void TPlaylistPlayer::FollowMediaPlayback() {
    const TMediaKind kind = MediaKindOfCurrentFile();
    if (MediaPlayState_ == msPlayingList) {
        if (IsMediaDeviceKind(kind)) {
            // A paused device reports mpPaused, not mpStopped, so a pause holds the list at its
            // current entry.
            if (player_.Mode() == mpStopped)
                Advance();
        } else if (kind == mkMpegAudio && DecoderLoaded_ && mpeg_.GetPlayerMode() == 2) {
            // The decoder reports its end while the last of the sound is still being played.
            if (DecoderEndCountdown_ > 0) {
                // With a countdown of 3, the first three ticks that find the decoder in mode 2
                // bring it to 0 and the fourth advances. It is then set back to 3 for the next
                // file.
                --DecoderEndCountdown_;
            } else {
                Advance();
                DecoderEndCountdown_ = DecoderEndTicks;
                host_.UpdateModeLabels();
            }
        }
    }
    // Advance leaves the state at msPlayingList or msIdle, never msPlayingFile, so a tick that
    // advanced the list does not enter this block as well.
    if (MediaPlayState_ == msPlayingFile) {
        if (IsMediaDeviceKind(kind)) {
            if (player_.Mode() == mpStopped) {
                if (VideoSettings_.CloseWin) {
                    player_.Close();
                    SetPlayState(msIdle);
                } else {
                    SetPlayState(msStopped);
                }
            }
        } else if (kind == mkMpegAudio && DecoderLoaded_ && mpeg_.GetPlayerMode() == 2) {
            SetPlayState(msStopped);
        }
    }
}

void TPlaylistPlayer::Advance() {
    if (MediaIndex_ + 1u < Playlist_.size()) {
        // Goes through the button handler, which accepts the call behind another mode because the
        // state is still msPlayingList.
        nextbuttonClick();
        return;
    }
    // The list has ended: again from the top while passes are left, else the run is over.
    SetMediaIndex(0);
    player_.Close();
    // MediaRepeatPass_ counts the passes already finished. With RepeatPasses at 3, the ends of the
    // first and second pass (0 < 2, 1 < 2) start again, and the end of the third (2 < 2 fails)
    // finishes the run, so the list is heard three times. The restart has to come while the state
    // is still msPlayingList, or playbuttonClick would do nothing outside the Media Player mode.
    if (MediaSettings_.Repeat && MediaRepeatPass_ < MediaSettings_.RepeatPasses - 1) {
        playbuttonClick();
        ++MediaRepeatPass_;
        return;
    }
    // The state, pass count and labels are settled before the shutdown request, so the host is
    // asked only once the run is fully over.
    SetPlayState(msIdle);
    MediaRepeatPass_ = 0;
    host_.UpdateModeLabels();
    if (MediaSettings_.Shutdown)
        host_.RequestShutdown();
}

void TPlaylistPlayer::RefreshMediaMode() {
    switch (MediaKindOfCurrentFile()) {
    case mkWave:
    case mkMidi:
    case mkCDTrack:
        if (InPlay())
            ShowMediaPosition();
        else
            ClearPositionDisplay();
        break;
    case mkMpegAudio:
        // Unlike the device kinds, this depends on the decoder being loaded, not on a file being
        // in play, so the decoder's position is still shown after a stop.
        if (DecoderLoaded_)
            ShowDecoderPosition();
        else
            ClearPositionDisplay();
        break;
    case mkVideo:
    case mkMpegVideo:
        if (InPlay())
            ShowVideoPosition();
        else
            ClearPositionDisplay();
        break;
    case mkUnknown:
        break;
    }
}

void TPlaylistPlayer::ShowMediaPosition() {
    if (MediaKindOfCurrentFile() != mkCDTrack) {
        ShowFilePosition(AudioSettings_.DisplayMode == 1);
        return;
    }
    const auto track = CDTrackNumber(CurrentMediaFileName());
    if (!track)
        return ClearPositionDisplay();
    // The format is set before every position read because the other displays switch the same
    // component to tfHMS or tfFrames, and the bytes would otherwise be unpacked by the wrong
    // layout.
    player_.SetTimeFormat(tfTMSF);
    const std::uint32_t position = player_.Position();
    TClockTime time; // the track byte dropped: minutes and seconds into the track
    time.Minute = std::uint16_t(MediaByte(position, 1));
    time.Second = std::uint16_t(MediaByte(position, 2));
    if (AudioSettings_.DisplayMode == 1) {
        const std::uint32_t length = player_.TrackLength(*track); // minutes, seconds, frames
        TClockTime total;
        // The length carries no track byte, so minutes and seconds sit in bytes 0 and 1 here, one
        // place lower than in the position above. For a track of 5:00 at 1:20, the time left is
        // 3:40.
        total.Minute = std::uint16_t(MediaByte(length, 0));
        total.Second = std::uint16_t(MediaByte(length, 1));
        time = ClockTimeSub(total, time);
    }
    host_.DrawSmallDisplay(time, SmallDisplayHMS);
}

void TPlaylistPlayer::ShowFilePosition(bool timeLeft) {
    player_.SetTimeFormat(tfHMS);
    TClockTime time = HMSTime(player_.Position());
    if (timeLeft)
        time = ClockTimeSub(HMSTime(player_.Length()), time);
    host_.DrawSmallDisplay(time, SmallDisplayHMS);
}

void TPlaylistPlayer::ShowDecoderPosition() {
    const std::int32_t position = mpeg_.GetCurrentPos();
    // Held at 0 or above, since a position beyond the length noted at Open would make the time
    // left negative, and the unsigned fields would turn that into a huge number.
    const std::int32_t t =
        std::max(AudioSettings_.DisplayMode == 1 ? mpeg_.TotalLength() - position : position, 0);
    TClockTime time;
    // Each field drops what the larger ones already hold: 3725000 ms gives 1 hour, 62 - 60 = 2
    // minutes and 3725 - 3600 - 120 = 5 seconds.
    time.Hour = std::uint16_t(t / 3600000);
    time.Minute = std::uint16_t(t / 60000 - time.Hour * 60);
    time.Second = std::uint16_t(t / 1000 - time.Hour * 3600 - time.Minute * 60);
    host_.DrawSmallDisplay(time, SmallDisplayHMS);
}

void TPlaylistPlayer::ShowVideoPosition() {
    if (VideoSettings_.DisplayMode != 2) {
        // The time into the video, or the time left, like an audio file's.
        ShowFilePosition(VideoSettings_.DisplayMode == 1);
        return;
    }
    player_.SetTimeFormat(tfFrames);
    const std::uint32_t frame = player_.Position();
    TClockTime time; // the frame number's last six decimal digits
    // The three time fields serve as two-digit groups: frame 1234567 shows as 23, 45, 67, and the
    // leading 1 is dropped.
    time.Second = std::uint16_t(frame % 100);
    time.Minute = std::uint16_t(frame / 100 % 100);
    time.Hour = std::uint16_t(frame / 10000 % 100);
    host_.DrawSmallDisplay(time, SmallDisplayHMS);
}

void TPlaylistPlayer::ClearPositionDisplay() {
    host_.DrawSmallDisplay(TClockTime{}, SmallDisplayHMS);
}

void TPlaylistPlayer::ReleaseMediaPlayer() {
    // msStopped returns here too, so a stopped file stays open and a loaded decoder stays loaded
    // while a clock mode is shown.
    if (MediaPlayState_ != msIdle)
        return; // the list plays on behind the clock mode
    player_.Close();
    UnloadDecoder();
}

void TPlaylistPlayer::ReleaseForCDPlayer(bool fromMediaMode) {
    if (fromMediaMode || InPlay()) {
        if (MediaPlayState_ == msIdle)
            player_.Close();
        SetPlayState(msIdle);
    }
    UnloadDecoder();
}

void TPlaylistPlayer::UnloadDecoder() {
    if (!DecoderLoaded_)
        return;
    mpeg_.UnloadDecoder();
    // Clearing the flag makes the next MPEG entry load the decoder again and keeps the other
    // methods from calling it in the meantime.
    DecoderLoaded_ = false;
}

void TPlaylistPlayer::PlayListFile(const std::string& path) {
    std::vector<std::string> lines;
    // The file is read before anything is closed, so on failure the current file plays on and the
    // old list stays.
    if (!ReadPlaylistFile(path, lines))
        throw std::runtime_error("Cannot read " + path + ": " + std::strerror(errno));
    CloseCurrentFile();
    Playlist_ = ListFileEntries(path, lines);
    host_.PlayerChanged();
    SetMediaIndex(0);
    host_.UpdateModeLabels();
    // CloseCurrentFile has set msIdle, so playbuttonClick starts the list only when the host is in
    // the Media Player mode.
    playbuttonClick();
}

void TPlaylistPlayer::PlaySingleFile(const std::string& path) {
    CloseCurrentFile();
    // Limits the index to the list's size, so the insert position below is valid even for an empty
    // list. Inserting at index 2 makes the new file entry 2 and moves the old one to 3; the file
    // remains in the list afterwards.
    SetMediaIndex(std::uint16_t(std::min<std::size_t>(MediaIndex_, Playlist_.size())));
    Playlist_.insert(Playlist_.begin() + MediaIndex_, path);
    host_.PlayerChanged();
    // The file plays alone: at its end the list does not go on.
    if (PlayCurrentEntry())
        SetPlayState(msPlayingFile);
}

void TPlaylistPlayer::CloseCurrentFile() {
    player_.Close();
    if (DecoderLoaded_)
        mpeg_.Close();
    SetPlayState(msIdle);
}

void TPlaylistPlayer::SetPlayState(TMediaPlayState state) {
    // An unchanged state is not reported, which is why playbuttonClick and pausebuttonClick call
    // PlayerChanged themselves: resuming or pausing leaves the state as it was.
    if (state == MediaPlayState_)
        return;
    MediaPlayState_ = state;
    host_.PlayerChanged();
}

void TPlaylistPlayer::SetMediaIndex(std::uint16_t index) {
    // An unchanged index is not reported, so code that replaces or reorders the list must notify
    // the host itself, as the same index may now name another file.
    if (index == MediaIndex_)
        return;
    MediaIndex_ = index;
    host_.PlayerChanged();
}

void TPlaylistPlayer::ApplySettings(const TMediaPlayerSettings& media, const TAudioSettings& audio,
                                    const TVideoSettings& video) {
    // The settings are only stored and take effect where they are next read: a new MP3 priority
    // when the next MPEG file starts, and shuffle at the next reload.
    MediaSettings_ = media;
    AudioSettings_ = audio;
    VideoSettings_ = video;
}
