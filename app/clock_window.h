// The Qt front end: a borderless 160 x 75 window that presents TClock's paint surfaces, runs
// its tick on a timer and forwards window and mouse events to its handlers.
#pragma once

#include "app/clock.h"
#include "platform/window_host.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class ClockWindow final : public QWidget, public WindowHost {
public:
    explicit ClockWindow(const ClockSource& clock);

    TClock& Clock() { return clock_; }
    // The panel as it stands: every surface at its place, clipped to 160 x 75.
    const QImage& Panel() const { return panel_; }
    // What the platform does when the window is first shown, restored or uncovered: each
    // surface is filled with "Background" and painted again.
    void RepaintAll();

    void Terminate(int exitCode) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Tick();
    // Copies the surfaces that were drawn on since the last call into the panel and schedules
    // a repaint of just those areas.
    void Present();
    void DrawPanelBorder();
    void PopUp(TPopupMenu& menu, QPoint globalPos);

    TClock clock_;
    QTimer timer1_;
    QImage panel_;
};
