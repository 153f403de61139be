#include "players/playlist_player.h"

void TPlaylistPlayer::PlayerClick() {}

void TPlaylistPlayer::FollowMediaPlayback() {}

void TPlaylistPlayer::RefreshMediaMode() {}

void TPlaylistPlayer::ReleaseMediaPlayer() {}

void TPlaylistPlayer::ejectbuttonClick() {}

void TPlaylistPlayer::playbuttonClick() {}

void TPlaylistPlayer::stopbuttonClick() {}

void TPlaylistPlayer::prevbuttonClick() {}

void TPlaylistPlayer::pausebuttonClick() {}

void TPlaylistPlayer::nextbuttonClick() {}

void TPlaylistPlayer::ReleaseForCDPlayer(bool) {}

void TPlaylistPlayer::ReloadPlaylist() {}

void TPlaylistPlayer::ShufflePlaylist() {}

void TPlaylistPlayer::PlayListFile(const std::string&) {}

void TPlaylistPlayer::PlaySingleFile(const std::string&) {}

TMediaKind TPlaylistPlayer::MediaKindOfCurrentFile() const {
    return mkUnknown;
}

void TPlaylistPlayer::ApplySettings(const TMediaPlayerSettings& media, const TAudioSettings& audio,
                                    const TVideoSettings& video) {
    MediaSettings_ = media;
    AudioSettings_ = audio;
    VideoSettings_ = video;
}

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
