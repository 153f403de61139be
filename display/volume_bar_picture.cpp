// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/volume_bar_picture.h"

// Paints in layers, bar, caption, then knob, so the knob covers the text it passes over.
void DrawVolumeBarPicture(Canvas& surface, const TColors& colors,
                          std::optional<std::string_view> caption, std::uint8_t P) {
    surface.Pen = {colors.Volumeborder, 1};
    surface.Brush = colors.Background;
    surface.RoundRect(0, 0, 60, 12, 2, 59);

    surface.Font.Name = "Small Font";
    surface.Font.Size = 6;
    surface.Font.Color = colors.Volumetext;
    if (!caption) {
        surface.TextOut(13, 1, "No Mixer");
        return;
    }
    if (!caption->empty())
        surface.TextOut(5, 1, *caption);

    surface.Brush = colors.Volume;
    surface.Pen.Color = colors.Volume;
    // The right and bottom edges are exclusive: P = 1 fills columns 2 to 7 and P = 51 columns 52
    // to 57, inside the border.
    surface.FillRect(P + 1, 2, P + 7, 9);
    surface.Polyline({{P + 2, 1}, {P + 6, 1}});
    surface.Polyline({{P + 2, 9}, {P + 6, 9}});
}
