// The secondary display and the mode and track labels.
#include "app/clock.h"

void TClock::DrawSmallDisplay(TClockTime, std::uint8_t) {}

void TClock::UpdateModeLabels() {}

void TClock::plocha2Paint() {}
