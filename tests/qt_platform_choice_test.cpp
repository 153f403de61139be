// SPDX-License-Identifier: GPL-3.0-or-later
// Which window-system platform the program asks Qt for.
#include "app/start/qt_platform_choice.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(QtPlatformChoice, FromTheEnvironment) {
    struct Case {
        const char* QtPlatform;
        const char* Wayland;
        const char* X;
        bool Screenshot;
        const char* Expected; // null: Qt's own choice
    };
    const Case cases[] = {
        {nullptr, "wayland-0", ":0", false, "xcb"},      // XWayland is there: through X
        {nullptr, "wayland-0", nullptr, false, nullptr}, // Wayland alone
        {nullptr, "wayland-0", "", false, nullptr},
        {nullptr, nullptr, ":0", false, nullptr},       // X alone
        {"wayland", "wayland-0", ":0", false, nullptr}, // the user's choice stands
        {"", "wayland-0", ":0", false, "xcb"},          // an empty choice is none
        {nullptr, nullptr, nullptr, true, "offscreen"}, // a picture needs no screen
        {nullptr, nullptr, nullptr, false, nullptr},    // Qt says there is no display
        {nullptr, "wayland-0", ":0", true, "xcb"},
        {"xcb", nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        const char* chosen = ChooseQtPlatform(c.QtPlatform, c.Wayland, c.X, c.Screenshot);
        EXPECT_EQ(std::string(chosen ? chosen : "(none)"),
                  std::string(c.Expected ? c.Expected : "(none)"))
            << (c.QtPlatform ? c.QtPlatform : "-") << " " << (c.Wayland ? c.Wayland : "-") << " "
            << (c.X ? c.X : "-") << " " << c.Screenshot;
    }
}

} // namespace
