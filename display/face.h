// SPDX-License-Identifier: GPL-3.0-or-later
// The face: the time in large digits with small seconds, the date with weekday and year, and
// the alarm and shutdown symbols, on a canvas of its own. It draws what it is given.
#pragma once

#include "graphics/canvas.h"
#include "settings/settings_model.h"
#include "timekeeping/clock_time.h"

#include <array>
#include <cstdint>

struct TLocalTime;

class TFace {
public:
    // Where the clock draws the time and the date.
    static constexpr TPoint kTimeAt{10, 10};
    static constexpr TPoint kDateAt{110, 17};

    explicit TFace(const TColors& colors) : colors_(colors) {}
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;

    // The face time's hours, minutes and seconds with their top-left corner at x, y.
    void DrawFaceTime(int x, int y);
    // The date of `today`; the weekday and year text keeps its place whatever x and y.
    void DrawFaceDate(int x, int y, const TLocalTime& today);
    // A tick's update: the face time becomes `now`, and of the time and date last drawn only
    // the digits and the date that differ are drawn again, in the same places. Most seconds
    // that is one small digit.
    void ShowFaceTime(TClockTime now, const TLocalTime& today);
    void DrawAlarmSymbol(bool on);
    void DrawShutdownSymbol(bool on);

    // The time last drawn, or to be drawn next.
    TClockTime FaceTime() const { return FaceTime_; }
    void SetFaceTime(TClockTime time) { FaceTime_ = time; }

    // The face's surface, 161 x 33 at 0, 0 in the panel.
    Canvas& Surface() { return plocha_; }
    const Canvas& Surface() const { return plocha_; }

private:
    using TTimeDigits = std::array<std::uint8_t, 6>;
    // What was last drawn where, in which colours; a change of colours draws everything again.
    struct TShownTime {
        bool Drawn = false;
        TPoint At = kTimeAt;
        TColor Numbers = 0, Background = 0;
        TTimeDigits Digits{};
    };
    struct TShownDate {
        bool Drawn = false;
        TPoint At = kDateAt;
        TColor Numbers = 0, Background = 0, DayYear = 0;
        int Year = 0, Month = 0, Day = 0, DayOfWeek = 0;
    };

    void DrawTimeDigits(int x, int y, const TTimeDigits& digits, const TTimeDigits* drawn);

    const TColors& colors_;
    Canvas plocha_{161, 33};
    TClockTime FaceTime_;
    TShownTime shownTime_;
    TShownDate shownDate_;
};
