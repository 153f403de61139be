// SPDX-License-Identifier: GPL-3.0-or-later
// The six buttons the CD Player and Media Player modes share, left to right on the bar; each
// player answers them its own way.
#pragma once

#include <array>

class TPlayerButtons {
public:
    virtual void ejectbuttonClick() = 0;
    virtual void playbuttonClick() = 0;
    virtual void stopbuttonClick() = 0;
    virtual void prevbuttonClick() = 0;
    virtual void pausebuttonClick() = 0;
    virtual void nextbuttonClick() = 0;

    using Button = void (TPlayerButtons::*)();
    static constexpr std::array<Button, 6> InBarOrder{
        &TPlayerButtons::ejectbuttonClick, &TPlayerButtons::playbuttonClick,
        &TPlayerButtons::stopbuttonClick,  &TPlayerButtons::prevbuttonClick,
        &TPlayerButtons::pausebuttonClick, &TPlayerButtons::nextbuttonClick,
    };

protected:
    ~TPlayerButtons() = default;
};
