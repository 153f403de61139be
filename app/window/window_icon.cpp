// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/window_icon.h"

#include "display/program_icon.h"

#include <QPixmap>

// Draws the icon once at this size and copies it row by row, canvas pixel y * size + x going to
// column x.
QImage ProgramIconImage(int size) {
    const Canvas icon = DrawProgramIcon(size);
    QImage image(size, size, QImage::Format_ARGB32);
    const auto pixels = icon.Pixels();
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const TColor c = pixels[std::size_t(y * size + x)];
            // TColor keeps red in its lowest byte, so 0x102030 gives red 0x30, green 0x20, blue
            // 0x10; IconClear alone becomes transparent.
            line[x] = c == IconClear
                          ? qRgba(0, 0, 0, 0)
                          : qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
    }
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}
