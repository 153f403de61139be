// The audio-CD player.
#include "app/clock.h"

void TClock::CDPlayer1Click() {}

void TClock::FollowCDPlayback() {}

void TClock::RefreshCDMode() {}

void TClock::ReleaseCDPlayer() {}

void TClock::BuildTrackOrder() {}
