// The bar of drawn push buttons under the display.
#include "app/clock.h"

void TClock::ClearButtonBar() {}

void TClock::buttonsPaint() {}
