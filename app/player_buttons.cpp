// The six player buttons, shared by the CD Player and Media Player modes: each goes to the
// current mode's player.
#include "app/clock.h"

namespace {

// Picks one of two calls by the clock's mode. Each button handler hands over a lambda for the disc
// player and one for the media player, both calling the handler of its own name. In any other mode
// neither runs, and the press does nothing.
template <typename CD, typename Media> void ToPlayer(TClockMode mode, CD&& cd, Media&& media) {
    if (mode == cmCDPlayer)
        cd();
    else if (mode == cmMediaPlayer)
        media();
}

} // namespace

void TClock::ejectbuttonClick() {
    // The mode is read at each press, so the buttons need no rewiring when it changes.
    ToPlayer(
        CurrentMode, [&] { cd_.ejectbuttonClick(); }, [&] { media_.ejectbuttonClick(); });
}

void TClock::playbuttonClick() {
    ToPlayer(
        CurrentMode, [&] { cd_.playbuttonClick(); }, [&] { media_.playbuttonClick(); });
}

void TClock::stopbuttonClick() {
    ToPlayer(
        CurrentMode, [&] { cd_.stopbuttonClick(); }, [&] { media_.stopbuttonClick(); });
}

void TClock::prevbuttonClick() {
    ToPlayer(
        CurrentMode, [&] { cd_.prevbuttonClick(); }, [&] { media_.prevbuttonClick(); });
}

void TClock::pausebuttonClick() {
    ToPlayer(
        CurrentMode, [&] { cd_.pausebuttonClick(); }, [&] { media_.pausebuttonClick(); });
}

void TClock::nextbuttonClick() {
    ToPlayer(
        CurrentMode, [&] { cd_.nextbuttonClick(); }, [&] { media_.nextbuttonClick(); });
}
