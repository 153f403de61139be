// SPDX-License-Identifier: GPL-3.0-or-later
// The button bar and the volume bar in the window: mouse events go to the bar under the mouse,
// and a button's click to the handler of the current set.
#include "app/clock/clock.h"

void TClock::buttonsMouseDown(TMouseButton button, int X, int Y) {
    bar_.buttonsMouseDown(button, X, Y);
}

void TClock::buttonsMouseMove(TMouseButton button, int X, int Y) {
    bar_.buttonsMouseMove(button, X, Y, face_.FaceTime().Second);
}

void TClock::buttonsMouseUp(TMouseButton button, int X, int Y) {
    bar_.buttonsMouseUp(button, X, Y);
}

void TClock::EndButtonHold() {
    bar_.EndButtonHold();
}

void TClock::ButtonClick(std::uint8_t buttonSet, std::uint8_t index) {
    if (buttonSet == 0) {
        switch (index) {
        case 1:
            return downbuttonClick();
        case 2:
            return upbuttonClick();
        case 3:
            return selectbuttonClick();
        case 4:
            return readbuttonClick();
        }
    } else if (buttonSet == 1 && index >= 1 && index <= TPlayerButtons::InBarOrder.size()) {
        PlayerButtonClick(TPlayerButtons::InBarOrder[index - 1u]);
    }
}

void TClock::PressButton(std::uint8_t index) {
    bar_.PressButton(index);
}

void TClock::SetVolumePercent(int percent) {
    volume_.SetVolumePercent(percent);
}

void TClock::volumeMouseDown(TMouseButton button, int X, int Y) {
    volume_.volumeMouseDown(button, X, Y);
}

// A move over the volume bar ends the button bar's highlight.
void TClock::volumeMouseMove(TMouseButton button, int X, int Y) {
    bar_.UnhoverButton();
    volume_.volumeMouseMove(button, X, Y);
}

void TClock::volumeMouseUp(TMouseButton button, int X, int Y) {
    volume_.volumeMouseUp(button, X, Y);
}
