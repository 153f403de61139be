// The four clock buttons, shared by the Alarm, Stopwatch and Timer modes.
#include "app/clock.h"

void TClock::downbuttonClick() {}

void TClock::upbuttonClick() {}

void TClock::selectbuttonClick() {}

void TClock::readbuttonClick() {}
