// The button bar and the volume bar in the window: mouse events go to the bar under the mouse,
// and a button's click to the handler of the current set.
#include "app/clock.h"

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
    using Handler = void (TClock::*)();
    static constexpr Handler kClockButtons[] = {&TClock::downbuttonClick, &TClock::upbuttonClick,
                                                &TClock::selectbuttonClick,
                                                &TClock::readbuttonClick};
    static constexpr Handler kPlayerButtons[] = {
        &TClock::ejectbuttonClick, &TClock::playbuttonClick,  &TClock::stopbuttonClick,
        &TClock::prevbuttonClick,  &TClock::pausebuttonClick, &TClock::nextbuttonClick};
    if (buttonSet == 0 && index >= 1 && index <= std::size(kClockButtons))
        (this->*kClockButtons[index - 1])();
    else if (buttonSet == 1 && index >= 1 && index <= std::size(kPlayerButtons))
        (this->*kPlayerButtons[index - 1])();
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
