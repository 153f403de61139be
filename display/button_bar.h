// SPDX-License-Identifier: GPL-3.0-or-later
// The bar of drawn push buttons under the display: four clock buttons or six player buttons,
// flat at rest, raised under the mouse and pressed while a mouse button is held. A click goes
// to the host as the set and the button's number; the bar knows no handler.
#pragma once

#include "graphics/canvas.h"
#include "platform/mouse.h"
#include "settings/settings_model.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

class ButtonBarHost {
public:
    // Button `index` (1 to 4 of the clock set 0, 1 to 6 of the player set 1) was clicked.
    virtual void ButtonClick(std::uint8_t buttonSet, std::uint8_t index) = 0;

protected:
    ~ButtonBarHost() = default;
};

class TButtonBar {
public:
    // `buttonSet` is the window's ButtonSet: 0 the clock set, 1 the player set, else none.
    TButtonBar(const TColors& colors, const std::uint8_t& buttonSet, ButtonBarHost& host)
        : colors_(colors), buttonSet_(buttonSet), host_(host) {}
    TButtonBar(const TButtonBar&) = delete;
    TButtonBar& operator=(const TButtonBar&) = delete;

    // Looks of a drawn button.
    enum : std::uint8_t { blFlat = 0, blRaised = 1, blPressed = 2 };
    // Button `index` (1 to 4 of the clock set, 1 to 6 of the player set) of the current set.
    void DrawButton(std::uint8_t index, std::uint8_t look);
    // The button of the current set whose hit range holds column X; 0 for none.
    std::uint8_t ButtonAt(int X) const;
    void ClearButtonBar();
    void buttonsPaint();
    void UnhoverButton();
    // X and Y in bar pixels; only X counts. While a mouse button is held the window keeps
    // reporting moves and the release here, wherever the mouse is. `faceSecond` is the seconds
    // of the face time, which the highlight's time-out counts from.
    void buttonsMouseDown(TMouseButton button, int X, int Y);
    void buttonsMouseMove(TMouseButton button, int X, int Y, std::uint16_t faceSecond);
    void buttonsMouseUp(TMouseButton button, int X, int Y);
    // The held mouse button ended without a release reaching the bar (a popup took the mouse,
    // or the grab was lost): no handler runs, and the bar is drawn flat.
    void EndButtonHold();
    // The tick: a highlight more than two seconds old goes flat again. The difference is plain,
    // not modulo 60: a highlight stamped at second 59 goes on the first tick of the next minute.
    // Inline, as every tick asks and almost never finds one.
    void EndHighlightAfterTimeOut(std::uint16_t second) {
        if (ButtonHoverSecond_ != 60 && std::abs(int(second) - int(ButtonHoverSecond_)) > 2)
            buttonsPaint();
    }

    // The buttons of the current set, each by its number (1 to ButtonCount()): its name as a
    // screen reader says it ("Down", "Play", ...), and its frame in bar pixels (right and bottom
    // exclusive), empty for a number the set lacks.
    struct TButtonArea {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    std::uint8_t ButtonCount() const;
    std::string_view ButtonName(std::uint8_t index) const;
    TButtonArea ButtonArea(std::uint8_t index) const;
    // Runs button `index` as a click on it does; a number the set lacks does nothing.
    void PressButton(std::uint8_t index);
    // The button that has the keyboard's focus, marked under it; 0 for none.
    void SetFocusedButton(std::uint8_t index);
    std::uint8_t FocusedButton() const { return FocusedButton_; }

    std::uint8_t HoveredButton() const { return HoveredButton_; }
    bool ButtonHeld() const { return ButtonHeld_; }
    std::uint8_t ButtonHoverSecond() const { return ButtonHoverSecond_; }

    // The bar's surface, 97 x 14 at 1, 58 in the panel.
    Canvas& Surface() { return buttons_; }
    const Canvas& Surface() const { return buttons_; }

private:
    void DrawFocusMarks();

    const TColors& colors_;
    const std::uint8_t& buttonSet_;
    ButtonBarHost& host_;
    Canvas buttons_{97, 14};

    std::uint8_t HoveredButton_ = 0; // the button last drawn raised or pressed by a move; 0 none
    bool ButtonHeld_ = false;        // a mouse button went down on the bar and is not yet up
    // The seconds of the face time at the last mouse move over the bar; 60 when no highlight
    // is pending.
    std::uint8_t ButtonHoverSecond_ = 0;
    std::uint8_t FocusedButton_ = 0; // the keyboard's focus; 0 none
};
