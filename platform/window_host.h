// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the window that shows it and of the desktop around it. Positions and
// sizes are screen pixels.
#pragma once

#include "graphics/canvas.h"
#include "platform/popup_menu.h"

#include <string_view>

// An area of the screen: Right and Bottom lie just outside it.
struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

// The object name of the clock's window, by which the companion dialogs, which run in the same
// application, find it.
inline constexpr char kClockWindowName[] = "ChronellaClock";

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Ends the program with the given exit code once the handler that asks returns, without
    // closing the window first.
    virtual void Terminate(int exitCode) = 0;
    // Closes the window the normal way, which ends the program.
    virtual void Close() = 0;

    // The part of the primary screen that windows may use (without panels and docks), with its
    // origin: the primary screen need not start at 0, 0.
    virtual TRect PrimaryScreenArea() const = 0;
    // Whether any pixel of the area lies on some screen.
    virtual bool OnAnyScreen(const TRect& area) const = 0;
    virtual TPoint CursorPos() const = 0;
    virtual TPoint WindowPos() const = 0; // left, top
    virtual void MoveWindow(int left, int top) = 0;
    virtual void SetStayOnTop(bool onTop) = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // Whether the window is on the screen: neither minimised nor hidden in the notification area.
    virtual bool WindowShown() const = 0;

    // Asks the platform to repaint the whole window soon: every surface is filled with its
    // background and painted again by its paint handler.
    virtual void RepaintWindow() = 0;
    // "TaskSpeed": how often, in milliseconds, the main tick runs while something on the window
    // moves; each second starts with a tick whatever it is. 0 or less stops the tick.
    virtual void SetTaskSpeed(int milliseconds) = 0;
    // Shows the menu with its top-left corner at (x, y) and returns once it is closed; the
    // chosen item's handler has run by then.
    virtual void PopupMenu(TPopupMenu& menu, int x, int y) = 0;
    // A short message box; returns when the user has closed it.
    virtual void ShowMessage(std::string_view text) = 0;
    // Lets pending window events run (used inside long blocking waits).
    virtual void ProcessMessages() = 0;
};
