// The alarm, the hourly gong and the daily events.
#include "app/clock.h"

void TClock::CheckAlarm(TClockTime) {}

void TClock::CheckGong(TClockTime) {}

void TClock::RunDueEvents() {}
