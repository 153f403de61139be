// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_root.h"

#include "app/desktop/mpris_calls.h"
#include "app/window/clock_window.h"

#include <QTimer>

void MprisRoot::Raise(const QDBusMessage& call) {
    if (!RefusedArguments(bus_, call, ""))
        window_.Run([](TClock& clock) { clock.TrayIcon1Click(); });
}

void MprisRoot::Quit(const QDBusMessage& call) {
    if (RefusedArguments(bus_, call, ""))
        return;
    // Ends the program as the menu's Exit does, once the caller has its answer: the bus
    // answers a call of ours only after it has read everything sent before it.
    QTimer::singleShot(0, &window_, [this] {
        bus_.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "GetId"));
        window_.Run([](TClock& clock) { clock.Exit1Click(); });
    });
}
