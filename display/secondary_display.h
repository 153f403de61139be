// SPDX-License-Identifier: GPL-3.0-or-later
// The secondary display (a time in small digits) and the mode and track labels beside it, each
// on a surface of its own. It draws what it is given.
#pragma once

#include "display/label.h"
#include "graphics/canvas.h"
#include "settings/settings_model.h"
#include "timekeeping/clock_time.h"

#include <cstdint>

class TSecondaryDisplay {
public:
    explicit TSecondaryDisplay(const TColors& colors) : colors_(colors) {}
    TSecondaryDisplay(const TSecondaryDisplay&) = delete;
    TSecondaryDisplay& operator=(const TSecondaryDisplay&) = delete;

    // Styles: 0 the value in full (minutes, seconds and hundredths while its hours are 0), 1 as
    // 0 with the separators invisible, 10 as 0; 2 to 7 hours, minutes and seconds with digit
    // style-1 from the left blank; every other style hours, minutes and seconds.
    void DrawSmallDisplay(TClockTime time, std::uint8_t style);
    // Draws the value and style last drawn again.
    void plocha2Paint();

    TClockTime SmallDisplayValue() const { return SmallDisplayValue_; }
    std::uint8_t SmallDisplayStyle() const { return SmallDisplayStyle_; }

    // The display's surface, 73 x 23 at 88, 32 in the panel.
    Canvas& Surface() { return plocha2_; }
    const Canvas& Surface() const { return plocha2_; }
    // The mode and the track or file captions, at 5, 33 and 5, 43 in the panel.
    TLabel& ModeLabel() { return modelabel_; }
    const TLabel& ModeLabel() const { return modelabel_; }
    TLabel& TrackLabel() { return tracklabel_; }
    const TLabel& TrackLabel() const { return tracklabel_; }

private:
    const TColors& colors_;
    Canvas plocha2_{73, 23};
    TLabel modelabel_{84,
                      11,
                      {.Name = "Small Fonts", .Height = 9, .Color = colors_.ModeText},
                      colors_.Background};
    TLabel tracklabel_{
        81, 11, {.Name = "Small Fonts", .Height = 9, .Color = colors_.Track}, colors_.Background};
    TClockTime SmallDisplayValue_;       // the value last drawn
    std::uint8_t SmallDisplayStyle_ = 0; // the style it was drawn with
};
