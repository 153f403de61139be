// The stopwatch and the countdown timer.
#include "app/clock.h"

void TClock::CheckTimerExpiry(TClockTime) {}
