// SPDX-License-Identifier: GPL-3.0-or-later
// Answers of the media player object's methods that the toolkit does not give by itself.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// Answers the call with an error in place of the usual reply.
void ReplyError(QDBusConnection bus, const QDBusMessage& call, const QString& name,
                const QString& text);

// A method called with arguments other than its own is refused as invalid; the toolkit reaches
// the method's handler for the call's message then. True when the call was refused.
bool RefusedArguments(QDBusConnection bus, const QDBusMessage& call, const QString& expected);
