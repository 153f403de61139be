// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/cd_player.h"

#include "media/media_device.h"
#include "media/media_time.h"
#include "players/cd_player_host.h"
#include "players/random.h"

#include <algorithm>
#include <utility>

namespace {

// The order keeps a 0 after its last track, so 99 of its 100 slots hold tracks.
constexpr std::uint8_t MaxTracks = 99;
constexpr std::uint8_t SmallDisplayHMS = 11;

// Minutes and seconds of a packed time whose minutes are in byte `minuteByte`.
TClockTime MinutesSeconds(std::uint32_t packed, int minuteByte) {
    TClockTime time;
    time.Minute = std::uint16_t(MediaByte(packed, minuteByte));
    time.Second = std::uint16_t(MediaByte(packed, minuteByte + 1));
    return time;
}

} // namespace

// Tries the device by opening it and closes it again at once, so the check does not keep it in
// use.
bool TCDPlayer::CheckCDAvailable() {
    CDAvailable_ = media_.SendString("open cdaudio") == 0;
    if (CDAvailable_)
        media_.SendString("close cdaudio");
    return CDAvailable_;
}

void TCDPlayer::CDPlayer1Click() {
    // Already in this mode, only the display is refreshed; the player is not opened again.
    if (host_.InCDPlayerMode()) {
        host_.UpdateModeLabels();
        ShowCDPosition();
        return;
    }
    host_.PrepareCDPlayerMode();
    host_.EndMediaPlayback();
    player_.DeviceType = dtCDAudio;
    player_.Shareable = true;
    player_.FileName.clear();
    player_.Open();
    // The mode is entered only after a successful open; here the menu item is disabled and the
    // player closed instead.
    if (player_.NotifyValue() == nvFailure) {
        host_.DisableCDPlayerItem();
        player_.Close();
        return;
    }
    player_.SetTimeFormat(tfTMSF);
    // A disc that is playing or paused keeps its order and position when the mode is entered
    // again.
    if (CDPlayState_ == cdStopped)
        BuildTrackOrder();
    host_.EnterCDPlayerMode();
    ShowCDPosition();
}

void TCDPlayer::FollowCDPlayback() {
    // The count may have shrunk since the position was set.
    if (OrderPos_ > TrackCount_)
        SetOrderPos(1);
    const TMPModes mode = player_.Mode();
    if (mode == mpOpen) {
        SetPlayState(cdStopped);
        TrackCount_ = 0;
    }
    // A device that has stopped while the state still says playing has reached the end of its
    // track. Stop and pause by the user change the state, so they do not get past this line.
    if (mode != mpStopped || CDPlayState_ != cdPlaying)
        return;
    SetOrderPos(std::uint8_t(OrderPos_ + 1));
    if (OrderPos_ > TrackCount_) {
        SetOrderPos(1);
        ++CDRepeatPass_;
        // Counts whole passes through the order: with RepeatPasses 2 the first end makes the count
        // 1 and play goes on from position 1, the second makes it 2 and play stops.
        if (!CDSettings_.Repeat || CDRepeatPass_ >= CDSettings_.RepeatPasses) {
            SetPlayState(cdStopped);
            CDRepeatPass_ = 0;
            if (CDSettings_.Shutdown)
                host_.RequestShutdown();
        }
    }
    if (CDPlayState_ == cdPlaying)
        PlayCurrentTrack();
    host_.UpdateModeLabels();
}

TCaptionText TCDPlayer::TrackCaption() const {
    return TCaptionText() << "TRACK " << unsigned(CurrentTrack());
}

TPlayerCaptions TCDPlayer::Captions() const {
    if (TrackCount_ == 0)
        return {TCaptionText("CD Player"), TCaptionText("NO DISC")};
    return {TCaptionText() << "CD - " << OrderPos_ << " of " << TrackCount_, TrackCaption()};
}

void TCDPlayer::RefreshCDMode() {
    const TMPModes mode = player_.Mode();
    if (mode == mpOpen) {
        TrackCount_ = 0;
        host_.UpdateModeLabels();
    } else if (TrackCount_ == 0 && mode == mpStopped) {
        BuildTrackOrder();
        host_.UpdateModeLabels();
        if (CDSettings_.Autoplay) {
            PlayCurrentTrack();
            // The state follows only if the device really plays; otherwise FollowCDPlayback would
            // take the stopped device for a finished track and step on.
            if (player_.Mode() == mpPlaying)
                SetPlayState(cdPlaying);
        }
    }
    if (CDPlayState_ == cdPlaying)
        ShowCDPosition();
}

// A disc that is playing or paused keeps the player open.
void TCDPlayer::ReleaseCDPlayer() {
    if (CDPlayState_ == cdStopped)
        player_.Close();
}

// Fills slots 1 to TrackCount_ with the tracks and leaves slot 0 and the slots after them at 0.
// The play state is then taken from the device and the position returns to 1; with an open drive
// or no tracks both stay as they were.
void TCDPlayer::BuildTrackOrder() {
    // Limited before it is narrowed: 300 would otherwise become 44.
    TrackCount_ = std::uint8_t(std::min<std::uint32_t>(player_.Tracks(), MaxTracks));
    const TMPModes mode = player_.Mode();
    TrackOrder_.fill(0);
    host_.PlayerChanged(); // the tracks in their order anew
    if (mode == mpOpen || TrackCount_ == 0) {
        TrackCount_ = 0;
        return;
    }
    for (std::uint8_t i = 1; i <= TrackCount_; ++i)
        TrackOrder_[i] = i;
    if (CDSettings_.Shuffle) {
        random_.RandomReseed();
        for (std::uint8_t i = 1; i <= TrackCount_; ++i) {
            // A draw of 0 becomes 1, as slot 0 is outside the order. Swapping keeps each track in
            // the order exactly once.
            const auto r = std::max<std::uint32_t>(random_.RandomBelow(TrackCount_), 1);
            std::swap(TrackOrder_[i], TrackOrder_[r]);
        }
    }
    if (mode == mpPlaying) {
        const auto playing = std::uint8_t(MediaByte(player_.Position(), 0));
        // A track the order does not hold (beyond the 99th) leaves the order as built.
        const auto last = TrackOrder_.begin() + TrackCount_ + 1;
        const auto slot = std::find(TrackOrder_.begin() + 1, last, playing);
        // The playing track trades places with the first, so that position 1 names it: 3 1 2 with
        // track 2 playing becomes 2 1 3.
        if (slot != last)
            std::iter_swap(slot, TrackOrder_.begin() + 1);
        SetPlayState(cdPlaying);
    } else {
        SetPlayState(cdStopped);
    }
    SetOrderPos(1);
}

void TCDPlayer::RebuildTrackOrderKeepingTrack() {
    // Noted first, because BuildTrackOrder overwrites the order.
    const std::uint8_t track = TrackOrder_[OrderPos_];
    BuildTrackOrder();
    for (std::uint8_t position = 1; position <= 100; ++position) {
        if (TrackOrder_[position] == track) {
            SetOrderPos(position);
            break;
        }
    }
}

// Shows the time elapsed or left, of the track (modes 0 and 1) or of the whole disc (mode 2 and
// the rest). A tfTMSF position has the track in byte 0 and its minutes in byte 1; a tfMSF position
// and the lengths begin with the minutes.
void TCDPlayer::ShowCDPosition() {
    TClockTime shown;
    switch (CDSettings_.DisplayMode) {
    case 0:
        shown = MinutesSeconds(player_.Position(), 1);
        break;
    case 1:
        // A track of 4:10 at 1:30 shows 2:40.
        shown = ClockTimeSub(MinutesSeconds(player_.TrackLength(CurrentTrack()), 0),
                             MinutesSeconds(player_.Position(), 1));
        break;
    case 2:
        player_.SetTimeFormat(tfMSF);
        shown = MinutesSeconds(player_.Position(), 0);
        // Put back at once, since BuildTrackOrder reads the track number from byte 0 of a
        // position.
        player_.SetTimeFormat(tfTMSF);
        break;
    default:
        player_.SetTimeFormat(tfMSF);
        shown = ClockTimeSub(MinutesSeconds(player_.Length(), 0),
                             MinutesSeconds(player_.Position(), 0));
        player_.SetTimeFormat(tfTMSF);
        break;
    }
    shown.Hour = 0;
    shown.Hundredth = 0;
    host_.DrawSmallDisplay(shown, SmallDisplayHMS);
}

// Moves the position without touching the device. A track that the order does not hold changes
// nothing.
void TCDPlayer::SelectTrack(std::uint8_t track) {
    const auto first = TrackOrder_.begin() + 1;
    const auto last = first + TrackCount_;
    const auto slot = std::find(first, last, track);
    if (slot != last)
        SetOrderPos(std::uint8_t(slot - TrackOrder_.begin()));
}

void TCDPlayer::SetPlayState(TCDPlayState state) {
    // The host hears of real changes only, so the setters can be called on every pass.
    if (state == CDPlayState_)
        return;
    CDPlayState_ = state;
    host_.PlayerChanged();
}

void TCDPlayer::SetOrderPos(std::uint8_t position) {
    if (position == OrderPos_)
        return;
    OrderPos_ = position;
    host_.PlayerChanged();
}

void TCDPlayer::SetTrackPositions() {
    const std::uint8_t track = CurrentTrack();
    player_.SetStartPos(track);
    // Compares the track number, not the order position. Of 12 tracks, track 5 ends where 6
    // begins; track 12 has no next track to end at.
    if (track != TrackCount_)
        player_.SetEndPos(track + 1u);
}

void TCDPlayer::PlayCurrentTrack() {
    SetTrackPositions();
    player_.Play();
}

void TCDPlayer::ejectbuttonClick() {
    // With "wait" the command returns once the door has moved, so BuildTrackOrder sees the new
    // state of the drive.
    media_.SendString(player_.Mode() == mpOpen ? "Set cdaudio door closed wait"
                                               : "Set cdaudio door open wait");
    BuildTrackOrder();
    host_.UpdateModeLabels();
}

// Starts the current track from its beginning, also out of a pause.
void TCDPlayer::playbuttonClick() {
    SetPlayState(cdPlaying);
    PlayCurrentTrack();
}

void TCDPlayer::stopbuttonClick() {
    // Left at playing, the stopped device would make FollowCDPlayback start the next track.
    SetPlayState(cdStopped);
    CDRepeatPass_ = 0;
    player_.Stop();
}

void TCDPlayer::pausebuttonClick() {
    const TMPModes mode = player_.Mode();
    if (mode == mpPlaying) {
        player_.Pause();
        SetPlayState(cdPaused);
    } else if (CDPlayState_ == cdPaused && (mode == mpStopped || mode == mpPaused)) {
        // The device may report a pause as stopped or as paused.
        player_.Resume();
        SetPlayState(cdPlaying);
    }
}

// Stopped, this only chooses the track; playing or paused, the new track starts to play.
void TCDPlayer::GoToOrderPos(std::uint8_t position) {
    SetOrderPos(position);
    if (CDPlayState_ != cdStopped)
        player_.Stop();
    SetTrackPositions();
    if (CDPlayState_ != cdStopped) {
        player_.Play();
        SetPlayState(cdPlaying);
    }
    host_.UpdateModeLabels();
    ShowCDPosition();
}

void TCDPlayer::nextbuttonClick() {
    const auto next = std::uint8_t(OrderPos_ + 1);
    // The bound is checked before the slot is read. The 0 after the last track leads back to
    // position 1.
    GoToOrderPos(next < TrackOrder_.size() && TrackOrder_[next] != 0 ? next : 1);
}

void TCDPlayer::prevbuttonClick() {
    // Without a disc the position stays at 1, inside the order.
    GoToOrderPos(OrderPos_ > 1 ? OrderPos_ - 1 : std::max<std::uint8_t>(TrackCount_, 1));
}
