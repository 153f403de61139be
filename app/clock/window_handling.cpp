// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless window is moved with the mouse on the face, snaps to the screen's edges,
// remembers where it was put, and is minimised to the notification area and restored from it.
#include "app/clock/clock.h"
#include "platform/clock_source.h"
#include "platform/window_host.h"
#include "settings/ini_sys.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr int kSnapDistance = 15; // dropped closer than this to an edge, the window snaps to it
// The window system holds window positions in 16 bits; a position beyond them would show the
// window somewhere else than the program believes.
constexpr std::int64_t kLowestPosition = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kHighestPosition = std::numeric_limits<std::int16_t>::max();

// Positions are worked out in 64 bits, so no sum of two ints can overflow, and then kept within
// what the window system holds.
int Kept(std::int64_t position) {
    return int(std::clamp(position, kLowestPosition, kHighestPosition));
}

TPoint Kept(TPoint position) {
    return {Kept(position.X), Kept(position.Y)};
}

// Dropped within kSnapDistance of the edge, on either side of it, the window lies flush with it.
void SnapTo(int& position, std::int64_t edge) {
    if (std::abs(position - edge) < kSnapDistance)
        position = Kept(edge);
}

// A stored coordinate beyond the screen's far edge (less than 10 pixels of the window left on
// it) brings the window back flush with that edge.
int BeforeFarEdge(std::int64_t position, std::int64_t farEdge, int size) {
    return Kept(position > farEdge - 10 ? farEdge - size : position);
}

} // namespace

void TClock::plochaMouseDown(TMouseButton button) {
    // The cursor is read from the system, in screen pixels.
    const TPoint cursor = services_.Host.CursorPos();
    switch (button) {
    case TMouseButton::mbLeft: {
        const TPoint window = Kept(services_.Host.WindowPos());
        Dragging_ = true;
        GrabOffset_ = {Kept(cursor.X) - window.X, Kept(cursor.Y) - window.Y};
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
    if (Dragging_) {
        const TPoint cursor = services_.Host.CursorPos();
        services_.Host.MoveWindow(Kept(std::int64_t(cursor.X) - GrabOffset_.X),
                                  Kept(std::int64_t(cursor.Y) - GrabOffset_.Y));
    }
}

void TClock::plochaMouseUp() {
    Dragging_ = false;
    const TRect screen = services_.Host.PrimaryScreenArea();
    TPoint window = Kept(services_.Host.WindowPos());
    // Each test sees the position the one before it left.
    SnapTo(window.X, screen.Left);
    SnapTo(window.X, std::int64_t(screen.Right) - kWindowWidth);
    SnapTo(window.Y, screen.Top);
    SnapTo(window.Y, std::int64_t(screen.Bottom) - kWindowHeight);
    services_.Host.MoveWindow(window.X, window.Y);
    IniWriteValue("Environment", "Coordinates", std::to_string(window.X), std::to_string(window.Y));
}

void TClock::plochaDblClick() {
    services_.Host.Minimize();
    Dragging_ = false;
}

void TClock::TrayIcon1Click() {
    services_.Host.Restore();
    ApplicationRestore();
}

void TClock::HandDragToSystem() {
    Dragging_ = false;
}

void TClock::ApplicationMinimize() {
    FaceUpdatesEnabled_ = false;
}

void TClock::ApplicationRestore() {
    Dragging_ = false;
    FaceUpdatesEnabled_ = true;
    // The face shows the time now, not the time at which it was hidden.
    face_.SetFaceTime(ClockTimeNow(services_.Clock));
    face_.DrawFaceTime(TFace::kTimeAt.X, TFace::kTimeAt.Y);
    face_.DrawFaceDate(TFace::kDateAt.X, TFace::kDateAt.Y, services_.Clock.Now());
}

void TClock::CentreWindow() {
    const TRect screen = services_.Host.PrimaryScreenArea();
    const std::int64_t width = std::int64_t(screen.Right) - screen.Left;
    const std::int64_t height = std::int64_t(screen.Bottom) - screen.Top;
    services_.Host.MoveWindow(Kept(screen.Left + (width - kWindowWidth) / 2),
                              Kept(screen.Top + (height - kWindowHeight) / 2));
}

void TClock::PlaceWindowAt(std::optional<std::int32_t> left, std::optional<std::int32_t> top) {
    TPoint position = WindowCentred_ ? kDesignedPosition : Kept(services_.Host.WindowPos());
    WindowCentred_ = false;
    const TRect screen = services_.Host.PrimaryScreenArea();
    if (left)
        position.X = BeforeFarEdge(*left, screen.Right, kWindowWidth);
    if (top)
        position.Y = BeforeFarEdge(*top, screen.Bottom, kWindowHeight);
    // A window that no screen would show could not be reached to move it back.
    if (!services_.Host.OnAnyScreen(
            {position.X, position.Y, position.X + kWindowWidth, position.Y + kWindowHeight}))
        return CentreWindow();
    services_.Host.MoveWindow(position.X, position.Y);
}
