// SPDX-License-Identifier: GPL-3.0-or-later
// One interface of the media player object the desktop's controls talk to on the session bus:
// its description, its properties and its method calls. The object (MprisService) routes the
// bus's messages to them and announces the changes.
#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

class MprisInterface {
public:
    virtual ~MprisInterface() = default;
    virtual QString Name() const = 0;
    // Its <interface> element for the object's introspection data.
    virtual QString Introspection() const = 0;
    virtual QVariantMap Properties() = 0;
    // A call of one of its methods: the reply, or an error reply.
    virtual QDBusMessage Call(const QDBusMessage& call) = 0;
    // Sets a property: the reply, or an error reply for one that is read-only or unknown.
    virtual QDBusMessage SetProperty(const QDBusMessage& call, const QString& name,
                                     const QVariant& value) = 0;
};

// Error replies of the standard kinds.
QDBusMessage InvalidArgs(const QDBusMessage& call, const QString& text);
QDBusMessage UnknownMethod(const QDBusMessage& call);
QDBusMessage ReadOnlyProperty(const QDBusMessage& call, const QString& name);
