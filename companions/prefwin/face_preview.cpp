// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/prefwin/face_preview.h"

#include "display/button_bar.h"
#include "display/face.h"
#include "display/secondary_display.h"
#include "display/volume_bar_picture.h"
#include "platform/clock_source.h"
#include "settings/color_keys.h"

#include <QPainter>

namespace {

constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 75;
constexpr int kZoom = 2; // whole pixels, so the digits stay as sharp as on the clock

// The clock buttons show what they do; a click on the picture does nothing.
class NoButtonHost final : public ButtonBarHost {
public:
    void ButtonClick(std::uint8_t, std::uint8_t) override {}
};

void Clear(Canvas& surface, TColor background) {
    surface.Brush = background;
    surface.FillRect(0, 0, surface.Width(), surface.Height());
}

// Copies a surface into the panel at the place the window shows it.
void Place(QImage& panel, const Canvas& surface, int left, int top) {
    for (int y = 0; y < surface.Height() && top + y < panel.height(); ++y)
        for (int x = 0; x < surface.Width() && left + x < panel.width(); ++x)
            panel.setPixel(left + x, top + y, FileColour(surface.Pixel(x, y)).rgb());
}

} // namespace

QColor FileColour(std::uint32_t colour) {
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

std::uint32_t FileColour(const QColor& colour) {
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 |
           std::uint32_t(colour.blue()) << 16;
}

FacePreview::FacePreview(QWidget* parent)
    : QWidget(parent), panel_(kPanelWidth, kPanelHeight, QImage::Format_RGB32) {
    setFixedSize(kPanelWidth * kZoom, kPanelHeight * kZoom);
    setAccessibleName(tr("Preview of the clock"));
    DrawPanel();
}

void FacePreview::SetColour(std::string_view key, std::uint32_t colour) {
    for (const TColorKey& k : kColorKeys)
        if (key == k.Name)
            colors_.*k.Color = colour;
    DrawPanel();
    update();
}

void FacePreview::DrawPanel() {
    // The alarm mode at 12:34:56 on Monday 7 December 2026, alarm armed for 07:30, a CD playing.
    panel_.fill(FileColour(colors_.Background));
    TFace face(colors_);
    Clear(face.Surface(), colors_.Background);
    face.SetFaceTime({12, 34, 56, 0});
    face.DrawFaceTime(TFace::kTimeAt.X, TFace::kTimeAt.Y);
    face.DrawFaceDate(TFace::kDateAt.X, TFace::kDateAt.Y,
                      TLocalTime{2026, 12, 7, 2, 12, 34, 56, 0});
    face.DrawAlarmSymbol(true);
    face.DrawShutdownSymbol(true);
    Place(panel_, face.Surface(), 0, 0);

    TSecondaryDisplay secondary(colors_);
    Clear(secondary.Surface(), colors_.Background);
    secondary.DrawSmallDisplay({7, 30, 0, 0}, 11);
    secondary.ModeLabel().SetCaption("ALARM");
    secondary.TrackLabel().SetCaption("TRACK 3");
    Place(panel_, secondary.Surface(), 88, 32);
    Place(panel_, secondary.ModeLabel().Surface, 5, 33);
    Place(panel_, secondary.TrackLabel().Surface, 5, 43);

    NoButtonHost host;
    const std::uint8_t clockButtons = 0;
    TButtonBar buttons(colors_, clockButtons, host);
    Clear(buttons.Surface(), colors_.Background);
    buttons.buttonsPaint();
    buttons.DrawButton(1, TButtonBar::blRaised); // as under the mouse, the one place "Button" shows
    Place(panel_, buttons.Surface(), 1, 58);

    Canvas volume(65, 15);
    Clear(volume, colors_.Background);
    DrawVolumeBarPicture(volume, colors_, "MASTER", 34);
    Place(panel_, volume, 98, 58);
}

void FacePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), panel_);
}
