// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the clock's window in the chosen colours, drawn by the clock's own face, secondary
// display, labels, button bar and volume bar, and redrawn as the colours change.
#pragma once

#include "settings/settings_model.h"

#include <cstdint>
#include <string_view>

#include <QImage>
#include <QWidget>

class FacePreview : public QWidget {
public:
    explicit FacePreview(QWidget* parent = nullptr);
    // A colour of section "Colors" by its key, in the file's layout (red in the low byte).
    void SetColour(std::string_view key, std::uint32_t colour);

    // The window's panel at its own size, pixel for pixel as the clock draws it.
    const QImage& Panel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawPanel();

    TColors colors_;
    QImage panel_;
};

// The file's colour layout to and from Qt's.
QColor FileColour(std::uint32_t colour);
std::uint32_t FileColour(const QColor& colour);
