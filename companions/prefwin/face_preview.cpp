#include "companions/prefwin/face_preview.h"

#include <QPainter>

QColor FileColour(std::uint32_t colour) {
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

std::uint32_t FileColour(const QColor& colour) {
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 |
           std::uint32_t(colour.blue()) << 16;
}

FacePreview::FacePreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(320, 150);
    setAccessibleName(tr("Preview of the clock"));
}

void FacePreview::SetColour(const std::string& key, std::uint32_t colour) {
    colours_[key] = colour;
    update();
}

QColor FacePreview::Colour(const std::string& key) const {
    const auto found = colours_.find(key);
    return FileColour(found == colours_.end() ? 0 : found->second);
}

void FacePreview::paintEvent(QPaintEvent*) {
    // The window at twice its size: face, labels, the button bar and the volume bar.
    QPainter painter(this);
    painter.scale(2, 2);
    painter.fillRect(0, 0, 160, 75, Colour("Background"));
    QFont digits = painter.font();
    digits.setPixelSize(24);
    digits.setBold(true);
    painter.setFont(digits);
    painter.setPen(Colour("Numbers"));
    painter.drawText(QRect(4, 0, 110, 30), Qt::AlignLeft | Qt::AlignVCenter, "12:34");
    QFont small = painter.font();
    small.setPixelSize(8);
    small.setBold(false);
    painter.setFont(small);
    painter.setPen(Colour("Day+Year"));
    painter.drawText(QRect(116, 2, 44, 28), Qt::AlignLeft, "Mo 07\n2026");
    painter.fillRect(100, 4, 6, 6, Colour("AlarmSymbol"));
    painter.fillRect(108, 4, 6, 6, Colour("ShutdownSymbol"));
    painter.setPen(Colour("ModeText"));
    painter.drawText(QRect(5, 31, 84, 11), Qt::AlignLeft | Qt::AlignVCenter, "Alarm");
    painter.setPen(Colour("Track"));
    painter.drawText(QRect(5, 42, 81, 11), Qt::AlignLeft | Qt::AlignVCenter, "Track 03");
    for (int i = 0; i < 4; ++i) {
        const QRect button(4 + i * 22, 56, 20, 15);
        painter.fillRect(button, Colour("Button"));
        painter.setPen(Colour("Buttontext"));
        painter.drawText(button, Qt::AlignCenter, QStringList{"v", "^", "S", "T"}[i]);
    }
    const QRect volume(96, 56, 60, 15);
    painter.setPen(Colour("Volumeborder"));
    painter.drawRect(volume.adjusted(0, 0, -1, -1));
    painter.fillRect(volume.adjusted(2, 2, -30, -2), Colour("Volume"));
    painter.setPen(Colour("Volumetext"));
    painter.drawText(volume, Qt::AlignCenter, "MASTER");
}
