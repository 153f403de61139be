// SPDX-License-Identifier: GPL-3.0-or-later
// The face: the time in large digits with small seconds, the date with weekday and year, and
// the alarm and shutdown symbols. Nothing is cleared first: every segment is painted lit or
// unlit, and a symbol is erased by drawing it in "Background".
#include "display/face.h"

#include "display/seven_segment.h"
#include "platform/clock_source.h"

#include <array>
#include <charconv>

namespace {

constexpr std::uint8_t kBlank = 10;
constexpr std::array<const char*, 7> kWeekdays = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Hours without a leading zero, minutes, small seconds.
std::array<std::uint8_t, 6> DigitsOf(TClockTime time) {
    const int hourTens = time.Hour / 10;
    return {hourTens == 0 ? kBlank : std::uint8_t(hourTens),
            std::uint8_t(time.Hour % 10),
            std::uint8_t(time.Minute / 10),
            std::uint8_t(time.Minute % 10),
            std::uint8_t(time.Second / 10),
            std::uint8_t(time.Second % 10)};
}

} // namespace

void TFace::DrawFaceTime(int x, int y) {
    plocha_.Pen.Color = colors_.Numbers;
    // Hollow colon dots: outlined in "Numbers", the centre in the brush colour.
    plocha_.Rectangle(x + 29, y + 7, x + 32, y + 10);
    plocha_.Rectangle(x + 29, y + 13, x + 32, y + 16);
    const TTimeDigits digits = DigitsOf(FaceTime_);
    DrawTimeDigits(x, y, digits, nullptr);
    shownTime_ = {true, {x, y}, colors_.Numbers, colors_.Background, digits};
}

void TFace::DrawTimeDigits(int x, int y, const TTimeDigits& digits, const TTimeDigits* drawn) {
    static constexpr std::array<int, 6> kOffsets = {0, 15, 36, 51, 68, 78};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (drawn && (*drawn)[i] == digits[i])
            continue;
        if (i < 4)
            DrawLargeDigit(plocha_, colors_.Numbers, colors_.Background, x + kOffsets[i], y,
                           digits[i]);
        else
            DrawSmallDigit(plocha_, colors_.Numbers, colors_.Background, x + kOffsets[i], y + 7,
                           digits[i]);
    }
}

void TFace::ShowFaceTime(TClockTime now, const TLocalTime& today) {
    FaceTime_ = now;
    if (!shownTime_.Drawn || shownTime_.Numbers != colors_.Numbers ||
        shownTime_.Background != colors_.Background) {
        DrawFaceTime(shownTime_.At.X, shownTime_.At.Y);
    } else {
        const TTimeDigits digits = DigitsOf(now);
        DrawTimeDigits(shownTime_.At.X, shownTime_.At.Y, digits, &shownTime_.Digits);
        shownTime_.Digits = digits;
    }
    const TShownDate& date = shownDate_;
    if (!date.Drawn || date.Numbers != colors_.Numbers || date.Background != colors_.Background ||
        date.DayYear != colors_.DayYear || date.Year != today.Year || date.Month != today.Month ||
        date.Day != today.Day || date.DayOfWeek != today.DayOfWeek)
        DrawFaceDate(date.At.X, date.At.Y, today);
}

void TFace::DrawFaceDate(int x, int y, const TLocalTime& today) {
    shownDate_ = {true,       {x, y},      colors_.Numbers, colors_.Background, colors_.DayYear,
                  today.Year, today.Month, today.Day,       today.DayOfWeek};
    plocha_.Pen.Color = colors_.Numbers;
    plocha_.Rectangle(x + 19, y + 13, x + 21, y + 15);
    plocha_.Rectangle(x + 39, y + 13, x + 41, y + 15);

    auto small = [&](int dx, std::uint8_t value) {
        DrawSmallDigit(plocha_, colors_.Numbers, colors_.Background, x + dx, y, value);
    };
    const int dayTens = today.Day / 10;
    small(0, dayTens == 0 ? kBlank : std::uint8_t(dayTens));
    small(10, std::uint8_t(today.Day % 10));
    small(22, today.Month >= 10 ? 1 : kBlank);
    small(31, std::uint8_t(today.Month % 10));

    // Weekday, two spaces, the year and one space, at most 12 characters.
    char text[24];
    char* end = text;
    const char* weekday = kWeekdays[std::size_t((today.DayOfWeek - 1) % 7)];
    for (const char* c = weekday; *c != '\0'; ++c)
        *end++ = *c;
    *end++ = ' ';
    *end++ = ' ';
    end = std::to_chars(end, text + sizeof text - 1, today.Year).ptr;
    *end++ = ' ';
    const std::size_t length = std::min<std::size_t>(std::size_t(end - text), 12);

    plocha_.Font.Color = colors_.DayYear;
    plocha_.Font.Name = "Small fonts";
    plocha_.Font.Size = 6;
    plocha_.TextOut(110, 5, std::string_view(text, length)); // fixed: does not move with x, y
}

void TFace::DrawAlarmSymbol(bool on) {
    plocha_.Pen.Color = on ? colors_.AlarmSymbol : colors_.Background;
    plocha_.Polyline({{95, 5}, {102, 9}, {99, 12}, {95, 5}, {102, 12}});
}

void TFace::DrawShutdownSymbol(bool on) {
    plocha_.Pen.Color = on ? colors_.ShutdownSymbol : colors_.Background;
    plocha_.Polyline({{88, 5}, {88, 12}, {86, 9}, {90, 9}, {88, 12}});
}
