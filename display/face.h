// SPDX-License-Identifier: GPL-3.0-or-later
// The face: the time in large digits with small seconds, the date with weekday and year, and
// the alarm and shutdown symbols, on a canvas of its own. It draws what it is given.
#pragma once

#include "graphics/canvas.h"
#include "settings/settings_model.h"
#include "timekeeping/clock_time.h"

struct TLocalTime;

class TFace {
public:
    explicit TFace(const TColors& colors) : colors_(colors) {}
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;

    // The face time's hours, minutes and seconds with their top-left corner at x, y.
    void DrawFaceTime(int x, int y);
    // The date of `today`; the weekday and year text keeps its place whatever x and y.
    void DrawFaceDate(int x, int y, const TLocalTime& today);
    void DrawAlarmSymbol(bool on);
    void DrawShutdownSymbol(bool on);

    // The time last drawn, or to be drawn next.
    TClockTime FaceTime() const { return FaceTime_; }
    void SetFaceTime(TClockTime time) { FaceTime_ = time; }

    // The face's surface, 161 x 33 at 0, 0 in the panel.
    Canvas& Surface() { return plocha_; }
    const Canvas& Surface() const { return plocha_; }

private:
    const TColors& colors_;
    Canvas plocha_{161, 33};
    TClockTime FaceTime_;
};
