// SPDX-License-Identifier: GPL-3.0-or-later
// The audio-CD player: the disc's track order, the position in it, and the handlers of the CD
// Player mode and its six buttons. The disc plays on in the clock modes; the slow tick follows it.
#pragma once

#include "players/player_buttons.h"
#include "players/player_captions.h"
#include "settings/settings_model.h"

#include <array>
#include <cstdint>

class CDPlayerHost;
class MediaSystem;
class TMediaPlayer;
class TRandom;

enum TCDPlayState : std::uint8_t { cdStopped = 0, cdPlaying = 1, cdPaused = 2 };

class TCDPlayer final : public TPlayerButtons {
public:
    // The player component is shared with the media player; the random numbers with its shuffle.
    TCDPlayer(MediaSystem& media, TMediaPlayer& player, TRandom& random, CDPlayerHost& host)
        : media_(media), player_(player), random_(random), host_(host) {}
    TCDPlayer(const TCDPlayer&) = delete;
    TCDPlayer& operator=(const TCDPlayer&) = delete;

    // Start-up: whether the CD audio device can be opened; the mode is offered only then.
    bool CheckCDAvailable();

    // The mode menu's "CD Player" item. A device that cannot be opened raises EMediaError.
    void CDPlayer1Click();
    // The slow tick: follows the disc while it plays, and refreshes the mode's displays.
    void FollowCDPlayback();
    void RefreshCDMode();
    // A clock mode takes over the window.
    void ReleaseCDPlayer();
    void BuildTrackOrder();
    // The order built again for new settings while stopped, keeping the current track.
    void RebuildTrackOrderKeepingTrack();
    // The position on the disc on the secondary display, in the display mode of the settings.
    void ShowCDPosition();
    // The position of the order that holds `track` becomes the current one; a track the order
    // lacks leaves the position as it is.
    void SelectTrack(std::uint8_t track);

    // The player buttons in the CD Player mode, and the desktop's controls in any mode.
    void ejectbuttonClick() override;
    void playbuttonClick() override;
    void stopbuttonClick() override;
    void prevbuttonClick() override;
    void pausebuttonClick() override;
    void nextbuttonClick() override;

    void ApplySettings(const TCDPlayerSettings& settings) { CDSettings_ = settings; }
    const TCDPlayerSettings& Settings() const { return CDSettings_; }

    TCDPlayState CDPlayState() const { return CDPlayState_; }
    // Playing or paused: the disc goes on behind a clock mode, where the slow tick follows it and
    // the desktop's controls reach it.
    bool InPlay() const { return CDPlayState_ != cdStopped; }
    bool Playing() const { return CDPlayState_ == cdPlaying; }
    // The mode's labels: "CD - 3 of 12" and "TRACK 7", or "CD Player" and "NO DISC".
    TPlayerCaptions Captions() const;
    // "TRACK 7": the track label in the mode, and behind a clock mode while the disc plays.
    TCaptionText TrackCaption() const;
    std::uint8_t TrackCount() const { return TrackCount_; }
    std::uint8_t OrderPos() const { return OrderPos_; }
    // TrackOrder[OrderPos]; a position outside the order reads as track 0.
    std::uint8_t CurrentTrack() const {
        return OrderPos_ < TrackOrder_.size() ? TrackOrder_[OrderPos_] : 0;
    }
    bool CDAvailable() const { return CDAvailable_; }

private:
    // Tests arrange a disc and a position (tests/players_peer.h).
    friend struct PlayersPeer;

    // The current track's start, and unless it is the disc's last, the next track's start as
    // its end; consumed by the next play.
    void SetTrackPositions();
    void PlayCurrentTrack();
    // Next and previous: the new position shown, and played unless the CD is stopped.
    void GoToOrderPos(std::uint8_t position);
    // The state and the position change here, and the host hears of it.
    void SetPlayState(TCDPlayState state);
    void SetOrderPos(std::uint8_t position);

    MediaSystem& media_;
    TMediaPlayer& player_;
    TRandom& random_;
    CDPlayerHost& host_;
    TCDPlayerSettings CDSettings_; // section "CD Player"

    TCDPlayState CDPlayState_ = cdStopped;
    std::uint8_t TrackCount_ = 0; // 0 when there is no disc or the door is open
    // Positions 1..100 (slot 0 unused): slots 1..TrackCount hold each track once, the rest 0.
    std::array<std::uint8_t, 101> TrackOrder_{};
    std::uint8_t OrderPos_ = 1; // the current track is TrackOrder[OrderPos]
    std::uint8_t CDRepeatPass_ = 0;
    bool CDAvailable_ = true; // the CD audio device could be opened at start-up
};
