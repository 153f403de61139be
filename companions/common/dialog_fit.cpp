// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/common/dialog_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

ContentScrollArea::ContentScrollArea(QWidget* content) {
    setFrameShape(QFrame::NoFrame);
    // Only a holder of the controls: the Tab key goes to them, not to it.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
}

QSize ContentScrollArea::sizeHint() const {
    // The base class caps its hint at a few dozen lines of text; here the dialog's size decides.
    const QMargins margins = contentsMargins();
    return widget()->sizeHint().grownBy(margins);
}

void FitToScreen(QWidget& window, QSize preferred) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The window manager's frame is not known before the window is shown: leave room for a
    // title bar and the borders.
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QSize room = area.size().shrunkBy({border, title + border, border, border});
    const QSize size = window.sizeHint().expandedTo(preferred).boundedTo(room);
    window.resize(size.expandedTo(window.minimumSizeHint().boundedTo(room)));
    window.setMaximumSize(area.size());
}
