// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's picture of the clock: the clock's own drawing in the chosen colours.
#include "companions/prefwin/face_preview.h"
#include "display/face.h"
#include "platform/clock_source.h"
#include "settings/color_keys.h"

#include <gtest/gtest.h>
#include <set>

#include <QApplication>

namespace {

int argc = 1;
char name[] = "face_preview_test";
char* argv[] = {name, nullptr};

TEST(FacePreview, ShowsTheClocksOwnDrawingInTheChosenColoursAlone) {
    QApplication app(argc, argv);
    FacePreview preview;
    TColors colors;
    std::set<QRgb> chosen;
    TColor colour = 0x201008;
    for (const TColorKey& key : kColorKeys) {
        preview.SetColour(key.Name, colour);
        colors.*key.Color = colour;
        chosen.insert(FileColour(colour).rgb());
        colour += 0x0A0B0C;
    }
    // A button under the mouse has edges of its own, lighter and darker than "Button".
    std::set<QRgb> allowed = chosen;
    allowed.insert(FileColour(colors.Button | 0xF0F0F0).rgb());
    allowed.insert(FileColour(colors.Button & 0x1F1F1F).rgb());

    const QImage& panel = preview.Panel();
    ASSERT_EQ(panel.size(), QSize(160, 75));
    std::set<QRgb> shown;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x)
            shown.insert(panel.pixel(x, y) | 0xFF000000);
    for (QRgb pixel : shown)
        EXPECT_TRUE(allowed.contains(pixel)) << "a colour nobody chose: " << std::hex << pixel;
    for (QRgb pixel : chosen)
        EXPECT_TRUE(shown.contains(pixel)) << "a colour not shown: " << std::hex << pixel;

    // The time in the clock's own digits, pixel for pixel.
    TFace face(colors);
    face.Surface().Brush = colors.Background;
    face.Surface().FillRect(0, 0, 161, 33);
    face.SetFaceTime({12, 34, 56, 0});
    face.DrawFaceTime(10, 10);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 86; ++x) // up to the symbols
            ASSERT_EQ(panel.pixel(x, y) | 0xFF000000, FileColour(face.Surface().Pixel(x, y)).rgb())
                << x << ", " << y;
}

} // namespace
