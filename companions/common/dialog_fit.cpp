// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/common/dialog_fit.h"

#include "platform/window_host.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

ContentScrollArea::ContentScrollArea(QWidget* content) {
    setFrameShape(QFrame::NoFrame);
    // Only a holder of the controls: the Tab key goes to them, not to it.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    // A mnemonic puts the focus on its control wherever the page is scrolled: bring it into
    // sight, as moving there with Tab does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

QSize ContentScrollArea::sizeHint() const {
    // The base class caps its hint at a few dozen lines of text; here the dialog's size decides.
    const QMargins margins = contentsMargins();
    return widget()->sizeHint().grownBy(margins);
}

QWidget* ShownClockWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == kClockWindowName)
            return window->isVisible() && !window->isMinimized() ? window : nullptr;
    return nullptr;
}

namespace {

// Where a window of this outer size goes: the centre of the area, or where that would cover the
// clock, beside it, on the first side where it covers nothing of it, else where it covers least.
QPoint PlaceBeside(const QRect& clock, const QRect& area, QSize outer) {
    const QRect centred(area.center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    if (!centred.intersects(clock))
        return centred.topLeft();
    const QPoint middle = clock.center() - QPoint(outer.width() / 2, outer.height() / 2);
    const QPoint sides[] = {{middle.x(), clock.bottom() + 1},
                            {middle.x(), clock.top() - outer.height()},
                            {clock.right() + 1, middle.y()},
                            {clock.left() - outer.width(), middle.y()}};
    QPoint best = centred.topLeft();
    qint64 least = qint64(outer.width()) * outer.height() + 1;
    for (const QPoint side : sides) {
        const QPoint at(std::clamp(side.x(), area.left(), area.right() + 1 - outer.width()),
                        std::clamp(side.y(), area.top(), area.bottom() + 1 - outer.height()));
        const QRect covered = QRect(at, outer).intersected(clock);
        const qint64 overlap = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (overlap < least) {
            least = overlap;
            best = at;
        }
        if (overlap == 0)
            break;
    }
    return best;
}

} // namespace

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
    if (const QWidget* clock = ShownClockWindow())
        window.move(PlaceBeside(clock->frameGeometry(), area,
                                window.size().grownBy({border, title + border, border, border})));
}
