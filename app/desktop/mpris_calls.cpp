// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_calls.h"

void ReplyError(QDBusConnection bus, const QDBusMessage& call, const QString& name,
                const QString& text) {
    // Keeps the toolkit from sending its own reply as well, so the caller gets the error as its
    // one answer.
    call.setDelayedReply(true);
    bus.send(call.createErrorReply(name, text));
}

bool RefusedArguments(QDBusConnection bus, const QDBusMessage& call, const QString& expected) {
    // The whole signature must match; an empty one means no arguments.
    if (call.signature() == expected)
        return false;
    ReplyError(bus, call, QDBusError::errorString(QDBusError::InvalidArgs),
               "expected the arguments (" + expected + ")");
    return true;
}
