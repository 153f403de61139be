// The media player and its playlist: the files in play order, the current entry, and the
// handlers of the Media Player mode and its six buttons. The handlers are still empty; the media
// player issue fills them.
#pragma once

#include "settings/settings_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MediaSystem;

class TPlaylistPlayer {
public:
    explicit TPlaylistPlayer(MediaSystem& media) : media_(media) {}
    TPlaylistPlayer(const TPlaylistPlayer&) = delete;
    TPlaylistPlayer& operator=(const TPlaylistPlayer&) = delete;

    // The mode menu's "Media Player" item.
    void PlayerClick();
    // The slow tick: follows the file while it plays, and refreshes the mode's displays.
    void FollowMediaPlayback();
    void RefreshMediaMode();
    // Another mode takes over the window.
    void ReleaseMediaPlayer();

    // The player buttons in the Media Player mode.
    void ejectbuttonClick();
    void playbuttonClick();
    void stopbuttonClick();
    void prevbuttonClick();
    void pausebuttonClick();
    void nextbuttonClick();

    // Sections "Media Player", "Audio" and "Video".
    void ApplySettings(const TMediaPlayerSettings& media, const TAudioSettings& audio,
                       const TVideoSettings& video);
    const TMediaPlayerSettings& Settings() const { return MediaSettings_; }
    const TAudioSettings& AudioSettings() const { return AudioSettings_; }
    const TVideoSettings& VideoSettings() const { return VideoSettings_; }

    const std::vector<std::string>& Playlist() const { return Playlist_; }
    std::uint16_t MediaIndex() const { return MediaIndex_; }
    std::uint8_t MediaPlayState() const { return MediaPlayState_; }
    // The current entry's file name without its folder and extension; "No file(s)" for an
    // empty list. Refers into the playlist.
    std::string_view CurrentMediaFileName() const;

private:
    // Tests arrange a playlist and a position (tests/players_peer.h).
    friend struct PlayersPeer;

    MediaSystem& media_;
    TMediaPlayerSettings MediaSettings_;
    TAudioSettings AudioSettings_;
    TVideoSettings VideoSettings_;

    std::vector<std::string> Playlist_; // file paths in play order
    std::uint16_t MediaIndex_ = 0;      // current entry, 0-based
    std::uint8_t MediaPlayState_ = 0;
};
