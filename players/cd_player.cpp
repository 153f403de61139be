#include "players/cd_player.h"

#include "media/media_device.h"

bool TCDPlayer::CheckCDAvailable() {
    CDAvailable_ = media_.SendString("open cdaudio") == 0;
    if (CDAvailable_)
        media_.SendString("close cdaudio");
    return CDAvailable_;
}

void TCDPlayer::CDPlayer1Click() {}

void TCDPlayer::FollowCDPlayback() {}

void TCDPlayer::RefreshCDMode() {}

void TCDPlayer::ReleaseCDPlayer() {}

void TCDPlayer::BuildTrackOrder() {}

void TCDPlayer::RebuildTrackOrderKeepingTrack() {
    const std::uint8_t track = TrackOrder_[OrderPos_];
    BuildTrackOrder();
    for (std::uint8_t position = 1; position <= 100; ++position) {
        if (TrackOrder_[position] == track) {
            OrderPos_ = position;
            break;
        }
    }
}

void TCDPlayer::ejectbuttonClick() {}

void TCDPlayer::playbuttonClick() {}

void TCDPlayer::stopbuttonClick() {}

void TCDPlayer::prevbuttonClick() {}

void TCDPlayer::pausebuttonClick() {}

void TCDPlayer::nextbuttonClick() {}
