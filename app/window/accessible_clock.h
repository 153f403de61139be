// SPDX-License-Identifier: GPL-3.0-or-later
// The window's drawn parts as assistive technology (a screen reader, over AT-SPI) sees them: the
// face and the mode display as read-only texts, the bar's buttons as push buttons, the volume bar
// as a slider and an alert that shows the words of each notice, all children of the window. Qt
// asks for them only while an assistive client listens; until then none exists.
#pragma once

#include "platform/desktop_notifier.h"

#include <QAccessible>
#include <QString>

class ClockWindow;
class QObject;

// Gives the clock's window its accessible object; installed once at start.
QAccessibleInterface* AccessibleClockFactory(const QString& className, QObject* object);

// Tells assistive technology what changed on the window, and says each notice as an alert.
// Every call returns at once while no assistive client listens.
class AccessibleClockEvents final : public DesktopNotifier {
public:
    explicit AccessibleClockEvents(ClockWindow& window) : window_(window) {}

    // After a tick or a handler: the face's minute, the mode display, the buttons of the bar,
    // the volume and the keyboard's focus, each told when it changed.
    void Follow();
    // The notice's words shown as an alert.
    void Notify(const TDesktopNotice& notice) override;

private:
    ClockWindow& window_;
    // What was told last; -1 for nothing yet.
    int minute_ = -1;
    QString modeName_;
    int buttons_ = -1;
    int focus_ = -1;
    QString volumeName_;
    int volume_ = -1;
};
