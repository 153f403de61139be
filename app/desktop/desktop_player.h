// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's media controls (media keys, the sound menu) over the clock's players: the player
// they act on, what they are shown of it, and their actions, each the player button it stands
// for. They reach the player in play: the disc's or the list's, in its mode or playing behind a
// clock mode. With none playing in a clock mode there is no item, and play starts the player
// used last.
#pragma once

#include "app/desktop/player_item.h"
#include "players/player_buttons.h"
#include "timekeeping/modes.h"

#include <cstdint>
#include <functional>
#include <utility>

class TCDPlayer;
class TMediaPlayer;
class TMPEGPlayer;
class TPlaylistPlayer;

// What the controls ask of the window around the players.
class DesktopPlayerHost {
public:
    // Runs a player's handler; an error it raises is shown in the message box.
    virtual void ReportingErrors(const std::function<void()>& handler) = 0;
    // The mode menu's "CD Player" or "Media Player" item, as the user picks it.
    virtual void ChoosePlayerMode(TClockMode mode) = 0;
    // The mode and track captions shown afresh.
    virtual void UpdateModeLabels() = 0;

protected:
    ~DesktopPlayerHost() = default;
};

class TDesktopPlayer {
public:
    // `mode` is the window's current mode, read as it changes.
    TDesktopPlayer(const TClockMode& mode, TCDPlayer& cd, TPlaylistPlayer& media,
                   TMediaPlayer& player, TMPEGPlayer& mpeg, DesktopPlayerHost& host)
        : mode_(mode), cd_(cd), media_(media), player_(player), mpeg_(mpeg), host_(host) {}
    TDesktopPlayer(const TDesktopPlayer&) = delete;
    TDesktopPlayer& operator=(const TDesktopPlayer&) = delete;

    TPlayerStatus Status() const;
    // Which item is in play, as a number that changes when it does (0 for none); reads no file.
    std::uint64_t ItemKey() const;
    // The item in play described, its tags read; an empty Id when there is none.
    TPlayerItem Item() const;
    // Microseconds into the item in play; 0 when stopped.
    std::int64_t Position() const;
    bool CanSeek() const;
    bool HasPlayer() const;

    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // Plays on from this many microseconds into the item, paused when it was; false, and
    // nothing done, where the item cannot seek or the position lies outside it.
    bool Seek(std::int64_t position);

    // The watcher hears whenever what the controls show may have changed: the players
    // changed, or the mode. It is told while the clock's handler runs, and may look later.
    void Watch(std::function<void()> watcher) { watcher_ = std::move(watcher); }
    void Changed() const {
        if (watcher_)
            watcher_();
    }
    // A player mode was entered: play starts it when nothing plays.
    void PlayerModeEntered(TClockMode mode) {
        lastPlayerMode_ = mode;
        Changed();
    }

private:
    enum class TSource : std::uint8_t { None, CD, Media };
    TSource Source() const;
    // The disc track the player in play is on: the CD player's, or a track entry of the list.
    std::uint8_t DiscTrack() const;
    std::int64_t DiscTrackLength(std::uint8_t track) const;
    std::int64_t DiscLength() const;
    bool SeekDiscTrack(std::uint8_t track, std::int64_t position, bool paused);
    bool SeekFile(std::int64_t position, bool paused);
    // A media file's position or length in milliseconds, the time format kept as it was.
    std::uint32_t FileMilliseconds(bool length) const;
    // The disc's next and previous show its position; behind a clock mode, the mode's display
    // is drawn again over it.
    void KeepClockModeDisplay();
    // A player button pressed on the player in play; nothing without one.
    void Press(TPlayerButtons::Button button);

    const TClockMode& mode_;
    TCDPlayer& cd_;
    TPlaylistPlayer& media_;
    TMediaPlayer& player_;
    TMPEGPlayer& mpeg_;
    DesktopPlayerHost& host_;
    TClockMode lastPlayerMode_ = cmMediaPlayer;
    std::function<void()> watcher_;
};
