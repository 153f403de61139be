// SPDX-License-Identifier: GPL-3.0-or-later
// How the companion dialogs fit on any screen: they take the size their content asks for, never
// more than the screen's free area, and what does not fit scrolls inside them, so their buttons
// stay in reach at any scale.
#pragma once

#include <QScrollArea>
#include <QSize>

class QWidget;

// A frameless scroll area around `content` that asks for the whole of the content's size; it
// shows scroll bars only when the window around it is made smaller than that.
class ContentScrollArea : public QScrollArea {
public:
    explicit ContentScrollArea(QWidget* content);
    QSize sizeHint() const override;
};

// The clock's window while it is shown, or none. The dialogs belong to it, so that a window
// manager keeps them above it, also when it stays on top of other windows.
QWidget* ShownClockWindow();

// Sizes the window to its content, or to `preferred` where that is larger, within the available
// area of the screen it opens on. It opens at the centre of that area, or where it would cover
// the clock's window there, beside it.
void FitToScreen(QWidget& window, QSize preferred = {});
