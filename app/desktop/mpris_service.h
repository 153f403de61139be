// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's players on the session bus as a media player the desktop controls: the object
// /org/mpris/MediaPlayer2 with its two interfaces, under the name
// org.mpris.MediaPlayer2.chronella. It answers calls on the window's thread and announces each
// change of the players once, as it happens; it adds no timer of its own.
#pragma once

#include "app/desktop/mpris_player.h"
#include "app/desktop/mpris_root.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>

class ClockWindow;

class MprisService final : public QDBusVirtualObject {
public:
    MprisService(ClockWindow& window, QDBusConnection bus);
    ~MprisService() override;
    // Puts the object and the name on the bus, and watches the window's players; false, and
    // nothing registered, where there is no bus or it refuses them.
    bool Register();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // The clock ran a handler or followed its players: announces what changed.
    void PlayersMayHaveChanged();
    MprisInterface* InterfaceNamed(const QString& name);
    QDBusMessage Properties(const QDBusMessage& call);

    ClockWindow& window_;
    QDBusConnection bus_;
    MprisRoot root_;
    MprisPlayer player_;
    QString name_; // the name held on the bus; empty while none is
};
