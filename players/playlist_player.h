// SPDX-License-Identifier: GPL-3.0-or-later
// The media player and its playlist: the files in play order, the current entry, and the
// handlers of the Media Player mode and its six buttons. MP3 and MP2 entries play through the
// MPEG player component, the other kinds through the media player component shared with the CD
// player. The list plays on in the clock modes; the slow tick follows it.
#pragma once

#include "players/player_buttons.h"
#include "players/player_captions.h"
#include "settings/settings_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MediaPlayerHost;
class TMediaPlayer;
class TMPEGPlayer;
class TRandom;

// The kind of an entry, by the extension of its file name.
enum TMediaKind : std::uint8_t {
    mkUnknown = 0,
    mkWave = 1,
    mkMpegAudio = 2,
    mkVideo = 3,
    mkMpegVideo = 4,
    mkMidi = 5,
    mkCDTrack = 6,
};

// What the list does.
enum TMediaPlayState : std::uint8_t {
    msIdle = 0,
    msStopped = 1,     // stopped with the file still open (a video keeps its window)
    msPlayingFile = 2, // playing one file handed over by remote control: no advance at its end
    msPlayingList = 3,
};

class TPlaylistPlayer final : public TPlayerButtons {
public:
    // The player component is shared with the CD player, the random numbers with its shuffle.
    TPlaylistPlayer(TMediaPlayer& player, TMPEGPlayer& mpeg, TRandom& random, MediaPlayerHost& host)
        : player_(player), mpeg_(mpeg), random_(random), host_(host) {}
    TPlaylistPlayer(const TPlaylistPlayer&) = delete;
    TPlaylistPlayer& operator=(const TPlaylistPlayer&) = delete;

    // The mode menu's "Media Player" item. Errors of the media player component (EMediaError)
    // and of the MPEG player (TMPEGError) pass to the caller here and in every handler below.
    void PlayerClick();
    // The slow tick: follows the file while it plays (any mode), and refreshes the mode's
    // displays (Media Player mode only).
    void FollowMediaPlayback();
    void RefreshMediaMode();
    // A clock mode takes over the window.
    void ReleaseMediaPlayer();
    // The CD Player mode takes over: media playback ends and the decoder is unloaded.
    // `fromMediaMode` tells whether the Media Player mode was the one left.
    void ReleaseForCDPlayer(bool fromMediaMode);

    // The player buttons in the Media Player mode; play and next also while a list plays
    // behind another mode.
    void ejectbuttonClick() override;
    void playbuttonClick() override;
    void stopbuttonClick() override;
    void prevbuttonClick() override;
    void pausebuttonClick() override;
    void nextbuttonClick() override;
    // The previous entry (the last after the first), shown, and played when a file is playing:
    // the previous button's step in any mode.
    void PreviousEntry();

    // Replaces the list with the lines of "playlist.tmp" in the current folder, shuffled when
    // the settings say so; a missing file leaves the list as it was.
    void ReloadPlaylist();
    void ShufflePlaylist();
    // Remote control: plays the entries of a list file (relative ones taken from the list's
    // folder), or one file inserted at the current entry and played alone; either stops what
    // played before. A list file that cannot be read raises std::runtime_error with the reason
    // and changes nothing.
    void PlayListFile(const std::string& path);
    void PlaySingleFile(const std::string& path);

    // Sections "Media Player", "Audio" and "Video".
    void ApplySettings(const TMediaPlayerSettings& media, const TAudioSettings& audio,
                       const TVideoSettings& video);
    const TMediaPlayerSettings& Settings() const { return MediaSettings_; }
    const TAudioSettings& AudioSettings() const { return AudioSettings_; }
    const TVideoSettings& VideoSettings() const { return VideoSettings_; }

    const std::vector<std::string>& Playlist() const { return Playlist_; }
    std::uint16_t MediaIndex() const { return MediaIndex_; }
    TMediaPlayState MediaPlayState() const { return MediaPlayState_; }
    // A file playing (paused or not), alone or from the list: it goes on behind a clock mode,
    // where the track label shows its name and the desktop's controls reach it.
    bool InPlay() const {
        return MediaPlayState_ == msPlayingFile || MediaPlayState_ == msPlayingList;
    }
    // The mode's labels: "MPlayer - 2 of 9" and the current file's name, or "Media Player" and
    // "No file(s)" for an empty list.
    TPlayerCaptions Captions() const;
    bool DecoderLoaded() const { return DecoderLoaded_; }
    // The current entry's file name without its folder and extension; "No file(s)" for an
    // empty list. Refers into the playlist.
    std::string_view CurrentMediaFileName() const;
    TMediaKind MediaKindOfCurrentFile() const;
    // The disc track a CD-track entry names (Track07.cda is 7); 0 for any other entry.
    std::uint8_t CurrentCDTrack() const;

private:
    // Plays the entry at MediaIndex by its kind; true when it started.
    bool PlayCurrentEntry();
    bool PlayFile(const std::string& entry);
    bool PlayMpegAudio(const std::string& entry);
    bool PlayCDTrack();
    void StopMpegAudio();
    // Whatever plays, of either engine, is stopped and closed before remote control starts
    // something new.
    void CloseCurrentFile();
    void ApplyMp3Priority();
    void UnloadDecoder();
    // Next and previous: the new entry shown, and played when a file is playing.
    void GoToCurrentEntry();
    // The current file has ended: the next entry, another pass, or the end of the run.
    void Advance();
    // The position of the current entry on the secondary display.
    void ShowMediaPosition();
    void ShowFilePosition(bool timeLeft);
    void ShowDecoderPosition();
    void ShowVideoPosition();
    void ClearPositionDisplay();
    // The state and the current entry change here, and the host hears of it.
    void SetPlayState(TMediaPlayState state);
    void SetMediaIndex(std::uint16_t index);

    // Tests arrange a playlist and a position (tests/players_peer.h).
    friend struct PlayersPeer;

    TMediaPlayer& player_;
    TMPEGPlayer& mpeg_;
    TRandom& random_;
    MediaPlayerHost& host_;
    TMediaPlayerSettings MediaSettings_;
    TAudioSettings AudioSettings_;
    TVideoSettings VideoSettings_;

    std::vector<std::string> Playlist_; // file paths in play order
    std::uint16_t MediaIndex_ = 0;      // current entry, 0-based
    TMediaPlayState MediaPlayState_ = msIdle;
    std::uint8_t MediaRepeatPass_ = 0; // complete passes in the current run
    bool DecoderLoaded_ = false;
    std::uint16_t DecoderEndCountdown_ = 3; // slow ticks to wait once an MP3 has ended
};
