// SPDX-License-Identifier: GPL-3.0-or-later
// Which of Qt's window-system platforms the program asks for, from the environment it starts in.
#pragma once

// The platform to set in QT_QPA_PLATFORM, or null to leave Qt's own choice. The user's own
// choice (`qtPlatform` set) always stands. A screenshot with no display is drawn off-screen. On a
// Wayland desktop that also runs an X server (XWayland) the clock goes through X, where it can
// place itself, stay on top and be dragged to a place; Wayland alone leaves those to the
// compositor.
const char* ChooseQtPlatform(const char* qtPlatform, const char* waylandDisplay,
                             const char* display, bool screenshot);
