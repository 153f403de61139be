// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start/qt_platform_choice.h"

namespace {

// Picks a value for QT_QPA_PLATFORM from the start-up environment; a variable that is null or
// empty counts as not set throughout.
bool Set(const char* variable) {
    return variable && *variable;
}

} // namespace

const char* ChooseQtPlatform(const char* qtPlatform, const char* waylandDisplay,
                             const char* display, bool screenshot) {
    if (Set(qtPlatform))
        return nullptr;
    if (screenshot && !Set(display) && !Set(waylandDisplay))
        return "offscreen";
    // With only one of the two set, Qt's own choice stands.
    if (Set(waylandDisplay) && Set(display))
        return "xcb";
    return nullptr;
}
