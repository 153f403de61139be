// SPDX-License-Identifier: GPL-3.0-or-later
// A window host that records what the program asked of the window.
#pragma once

#include "platform/window_host.h"

#include <optional>
#include <string>
#include <vector>

// Keeps the window's state in public fields instead of a real window. A test sets the screens,
// cursor and position, lets the code under test call through WindowHost, then reads the fields.
// Some calls overwrite a field, so the last value is what remains; others raise a counter or
// append to a list.
class FakeWindowHost final : public WindowHost {
public:
    void Terminate(int exitCode) override { ExitCode = exitCode; }
    void Close() override { ++Closes; }

    TRect PrimaryScreenArea() const override { return Screen; }
    bool OnAnyScreen(const TRect& area) const override {
        for (const TRect& screen : Screens) {
            // The comparisons are strict, so touching edges do not count: on a screen spanning 0
            // to 1024, an area with Left 1024 is off it, one with Left 1023 can overlap.
            if (area.Left < screen.Right && screen.Left < area.Right && area.Top < screen.Bottom &&
                screen.Top < area.Bottom)
                return true;
        }
        return false;
    }
    TPoint CursorPos() const override { return Cursor; }
    TPoint WindowPos() const override { return Window; }
    void MoveWindow(int left, int top) override { Window = {left, top}; }
    void SetStayOnTop(bool onTop) override { StayOnTop = onTop; }
    void Minimize() override { Minimized = true; }
    void Restore() override { Minimized = false; }
    bool WindowShown() const override { return !Minimized; }

    void RepaintWindow() override { ++Repaints; }
    void SetTaskSpeed(int milliseconds) override { TaskSpeed = milliseconds; }
    void PopupMenu(TPopupMenu& menu, int x, int y) override {
        // Stores the menu's address, not a copy, so the entry is usable only while that menu
        // lives.
        PoppedUp.push_back({&menu, {x, y}});
        if (ChooseOnPopup) // a scripted choice, as a user would click it
            ChooseOnPopup(menu);
    }
    void ShowMessage(std::string_view text) override { Messages.emplace_back(text); }
    void ProcessMessages() override { ++MessagePumps; }

    struct Popup {
        TPopupMenu* Menu;
        TPoint At;
    };

    // Empty until Terminate is called, which tells exit code 0 from no call.
    std::optional<int> ExitCode;
    int Closes = 0;
    TRect Screen{0, 0, 1024, 768};                 // the primary screen's usable area
    // Independent of Screen: changing one leaves the other as it was.
    std::vector<TRect> Screens{{0, 0, 1024, 768}}; // every screen, whole
    TPoint Cursor{0, 0};
    TPoint Window{432, 346};
    std::optional<bool> StayOnTop;
    bool Minimized = false;
    int TaskSpeed = 300;
    int Repaints = 0;
    std::vector<Popup> PoppedUp;
    std::function<void(TPopupMenu&)> ChooseOnPopup;
    std::vector<std::string> Messages;
    int MessagePumps = 0;
};
