// The six player buttons, shared by the CD Player and Media Player modes.
#include "app/clock.h"

void TClock::ejectbuttonClick() {}

void TClock::playbuttonClick() {}

void TClock::stopbuttonClick() {}

void TClock::prevbuttonClick() {}

void TClock::pausebuttonClick() {}

void TClock::nextbuttonClick() {}
