// The audio-CD player: the disc's track order, the position in it, and the handlers of the CD
// Player mode and its six buttons. The handlers are still empty; the CD player issue fills them.
#pragma once

#include "settings/settings_model.h"

#include <array>
#include <cstdint>

class MediaSystem;

class TCDPlayer {
public:
    explicit TCDPlayer(MediaSystem& media) : media_(media) {}
    TCDPlayer(const TCDPlayer&) = delete;
    TCDPlayer& operator=(const TCDPlayer&) = delete;

    // Start-up: whether the CD audio device can be opened; the mode is offered only then.
    bool CheckCDAvailable();

    // The mode menu's "CD Player" item.
    void CDPlayer1Click();
    // The slow tick: follows the disc while it plays, and refreshes the mode's displays.
    void FollowCDPlayback();
    void RefreshCDMode();
    // Another mode takes over the window.
    void ReleaseCDPlayer();
    void BuildTrackOrder();
    // The order built again for new settings while stopped, keeping the current track.
    void RebuildTrackOrderKeepingTrack();

    // The player buttons in the CD Player mode.
    void ejectbuttonClick();
    void playbuttonClick();
    void stopbuttonClick();
    void prevbuttonClick();
    void pausebuttonClick();
    void nextbuttonClick();

    void ApplySettings(const TCDPlayerSettings& settings) { CDSettings_ = settings; }
    const TCDPlayerSettings& Settings() const { return CDSettings_; }

    std::uint8_t CDPlayState() const { return CDPlayState_; }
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

    MediaSystem& media_;
    TCDPlayerSettings CDSettings_; // section "CD Player"

    std::uint8_t CDPlayState_ = 0; // 0 stopped, 1 playing, 2 paused
    std::uint8_t TrackCount_ = 0;  // 0 when there is no disc or the door is open
    // Positions 1..100 (slot 0 unused): slots 1..TrackCount hold each track once, the rest 0.
    std::array<std::uint8_t, 101> TrackOrder_{};
    std::uint8_t OrderPos_ = 1; // the current track is TrackOrder[OrderPos]
    std::uint8_t CDRepeatPass_ = 0;
    bool CDAvailable_ = true; // the CD audio device could be opened at start-up
};
