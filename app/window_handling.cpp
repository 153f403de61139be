// The borderless window is moved with the mouse on the face, snaps to the screen's edges,
// remembers where it was put, and is minimised to the notification area and restored from it.
#include "app/clock.h"
#include "platform/window_host.h"
#include "settings/ini_sys.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kSnapDistance = 15; // dropped closer than this to an edge, the window snaps to it

} // namespace

void TClock::plochaMouseDown(TMouseButton button) {
    // The cursor is read from the system, in screen pixels.
    const TPoint cursor = services_.Host.CursorPos();
    switch (button) {
    case TMouseButton::mbLeft: {
        const TPoint window = services_.Host.WindowPos();
        Dragging = true;
        GrabOffset = {cursor.X - window.X, cursor.Y - window.Y};
        break;
    }
    case TMouseButton::mbRight:
        services_.Host.PopupMenu(PopupMenu1, cursor.X, cursor.Y);
        break;
    case TMouseButton::mbMiddle:
        optionbutonClick();
        break;
    }
}

void TClock::plochaMouseMove() {
    bar_.UnhoverButton();
    if (Dragging) {
        const TPoint cursor = services_.Host.CursorPos();
        services_.Host.MoveWindow(cursor.X - GrabOffset.X, cursor.Y - GrabOffset.Y);
    }
}

void TClock::plochaMouseUp() {
    Dragging = false;
    const TPoint screen = services_.Host.ScreenSize();
    TPoint window = services_.Host.WindowPos();
    // Each test sees the position the one before it left.
    if (std::abs(window.X) < kSnapDistance)
        window.X = 0;
    if (std::abs(screen.X - window.X - kWindowWidth) < kSnapDistance)
        window.X = screen.X - kWindowWidth;
    if (std::abs(window.Y) < kSnapDistance)
        window.Y = 0;
    if (std::abs(screen.Y - window.Y - kWindowHeight) < kSnapDistance)
        window.Y = screen.Y - kWindowHeight;
    services_.Host.MoveWindow(window.X, window.Y);
    IniWriteValue("Environment", "Coordinates", std::to_string(window.X), std::to_string(window.Y));
}

void TClock::plochaDblClick() {
    services_.Host.Minimize();
    Dragging = false;
}

void TClock::TrayIcon1Click() {
    services_.Host.Restore();
    Dragging = false;
    FaceUpdatesEnabled = true;
}
