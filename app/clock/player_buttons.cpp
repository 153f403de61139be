// SPDX-License-Identifier: GPL-3.0-or-later
// The six player buttons, shared by the CD Player and Media Player modes: each goes to the
// current mode's player. An error the media player raises is shown in the message box.
#include "app/clock/clock.h"

namespace {

template <typename CD, typename Media> void ToPlayer(TClockMode mode, CD&& cd, Media&& media) {
    if (mode == cmCDPlayer)
        cd();
    else if (mode == cmMediaPlayer)
        media();
}

} // namespace

void TClock::ejectbuttonClick() {
    ToPlayer(
        CurrentMode_, [&] { cd_.ejectbuttonClick(); },
        [&] { ReportingErrors([this] { media_.ejectbuttonClick(); }); });
}

void TClock::playbuttonClick() {
    ToPlayer(
        CurrentMode_, [&] { cd_.playbuttonClick(); },
        [&] { ReportingErrors([this] { media_.playbuttonClick(); }); });
}

void TClock::stopbuttonClick() {
    ToPlayer(
        CurrentMode_, [&] { cd_.stopbuttonClick(); },
        [&] { ReportingErrors([this] { media_.stopbuttonClick(); }); });
}

void TClock::prevbuttonClick() {
    ToPlayer(
        CurrentMode_, [&] { cd_.prevbuttonClick(); },
        [&] { ReportingErrors([this] { media_.prevbuttonClick(); }); });
}

void TClock::pausebuttonClick() {
    ToPlayer(
        CurrentMode_, [&] { cd_.pausebuttonClick(); },
        [&] { ReportingErrors([this] { media_.pausebuttonClick(); }); });
}

void TClock::nextbuttonClick() {
    ToPlayer(
        CurrentMode_, [&] { cd_.nextbuttonClick(); },
        [&] { ReportingErrors([this] { media_.nextbuttonClick(); }); });
}
