// The media player and its playlist.
#include "app/clock.h"

void TClock::PlayerClick() {}

void TClock::FollowMediaPlayback() {}

void TClock::RefreshMediaMode() {}

void TClock::ReleaseMediaPlayer() {}
