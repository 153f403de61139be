// SPDX-License-Identifier: GPL-3.0-or-later
// Lets a test give the players a disc, a playlist and a position without playing anything; the
// test then checks what the window shows of them.
#pragma once

#include "players/cd_player.h"
#include "players/playlist_player.h"

#include <utility>

struct PlayersPeer {
    static TCDPlayState& CDPlayState(TCDPlayer& p) { return p.CDPlayState_; }
    static std::uint8_t& TrackCount(TCDPlayer& p) { return p.TrackCount_; }
    static std::array<std::uint8_t, 101>& TrackOrder(TCDPlayer& p) { return p.TrackOrder_; }
    static std::uint8_t& OrderPos(TCDPlayer& p) { return p.OrderPos_; }
    static std::vector<std::string>& Playlist(TPlaylistPlayer& p) { return p.Playlist_; }
    static std::uint16_t& MediaIndex(TPlaylistPlayer& p) { return p.MediaIndex_; }
    static TMediaPlayState& MediaPlayState(TPlaylistPlayer& p) { return p.MediaPlayState_; }
};

// The buttons a user presses in turn on a player with something to play: each changes what
// plays or how.
inline constexpr std::pair<const char*, TPlayerButtons::Button> kButtonsInTurn[] = {
    {"play", &TPlayerButtons::playbuttonClick},     {"pause", &TPlayerButtons::pausebuttonClick},
    {"resume", &TPlayerButtons::pausebuttonClick},  {"next", &TPlayerButtons::nextbuttonClick},
    {"previous", &TPlayerButtons::prevbuttonClick}, {"stop", &TPlayerButtons::stopbuttonClick},
    {"play", &TPlayerButtons::playbuttonClick},
};
