// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/secondary_display.h"

#include "display/seven_segment.h"

namespace {

constexpr std::uint8_t kBlank = 10;
// Digit origins from the left; every digit's top row is 5.
constexpr int kDigitX[6] = {1, 11, 24, 34, 47, 57};
constexpr int kDigitY = 4;

// A value that is no single digit shows as a blank rather than as a wrong digit.
std::uint8_t Digit(unsigned value) {
    return value <= 9 ? std::uint8_t(value) : kBlank;
}

} // namespace

void TSecondaryDisplay::DrawSmallDisplay(TClockTime time, std::uint8_t style) {
    SmallDisplayValue_ = time;
    SmallDisplayStyle_ = style;
    plocha2_.Pen.Color = style == 1 ? colors_.Background : colors_.Numbers;
    if (style == 1 || style == 10)
        style = 0;

    plocha2_.Rectangle(20, 14, 22, 16);
    plocha2_.Rectangle(20, 9, 22, 11);

    // The last separator is a low dot in the long layout (HH:MM.SS) and a raised mark in the
    // short one (MM:SS'cc); the other layout's one is painted out, so a change of layout leaves
    // nothing standing.
    const bool longLayout = time.Hour != 0 || style != 0;
    plocha2_.Rectangle(43, longLayout ? 17 : 6, 45, longLayout ? 19 : 9);
    plocha2_.Pen.Color = colors_.Background;
    plocha2_.Rectangle(43, longLayout ? 6 : 17, 45, longLayout ? 9 : 19);

    const std::uint16_t fields[3] = {longLayout ? time.Hour : time.Minute,
                                     longLayout ? time.Minute : time.Second,
                                     longLayout ? time.Second : time.Hundredth};
    const int blankDigit = longLayout ? style - 1 : 0; // 1 to 6 from the left, else none
    for (int i = 0; i < 6; ++i) {
        const unsigned field = fields[i / 2];
        std::uint8_t digit = Digit(i % 2 == 0 ? field / 10 : field % 10);
        if (i + 1 == blankDigit)
            digit = kBlank;
        DrawSmallDigit(plocha2_, colors_.Numbers, colors_.Background, kDigitX[i], kDigitY, digit);
    }
}

void TSecondaryDisplay::plocha2Paint() {
    DrawSmallDisplay(SmallDisplayValue_, SmallDisplayStyle_);
}
