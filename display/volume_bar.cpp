// The volume bar beside the buttons.
#include "app/clock.h"

void TClock::volumePaint() {}
