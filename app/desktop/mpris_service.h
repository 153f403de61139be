// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's players on the session bus as a media player the desktop controls: the object
// /org/mpris/MediaPlayer2 with its two interfaces, under the name
// org.mpris.MediaPlayer2.chronella. It answers calls on the window's thread and announces each
// change of the players once, as it happens; it adds no timer of its own.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class ClockWindow;
class MprisPlayer;

class MprisService final : public QObject {
public:
    MprisService(ClockWindow& window, QDBusConnection bus);
    ~MprisService() override;
    // Puts the object and the name on the bus, and follows the window's players; false, and
    // nothing registered, where there is no bus or it refuses them.
    bool Register();

private:
    QDBusConnection bus_;
    MprisPlayer* player_; // the interfaces are the object's children
    QString name_;        // the name held on the bus; empty while none is
};
