// SPDX-License-Identifier: GPL-3.0-or-later
// The six player buttons, shared by the CD Player and Media Player modes: each goes to the
// current mode's player. An error the media player raises is shown in the message box.
#include "app/clock/clock.h"

void TClock::PlayerButtonClick(TPlayerButtons::Button button) {
    TPlayerButtons* const player = CurrentMode_ == cmCDPlayer ? static_cast<TPlayerButtons*>(&cd_)
                                   : CurrentMode_ == cmMediaPlayer ? &media_
                                                                   : nullptr;
    if (player)
        ReportingErrors([player, button] { (player->*button)(); });
}
