// SPDX-License-Identifier: GPL-3.0-or-later
// org.mpris.MediaPlayer2.Player: the player in play as the desktop's media keys, sound menu and
// lock screen see and operate it. Each method is the player button it stands for.
#pragma once

#include "app/desktop/mpris_interface.h"
#include "app/desktop/player_item.h"

#include <cstdint>

#include <QDBusConnection>

class ClockWindow;
class TClock;

class MprisPlayer final : public MprisInterface {
public:
    MprisPlayer(ClockWindow& window, QDBusConnection bus) : window_(window), bus_(bus) {}
    QString Name() const override;
    QString Introspection() const override;
    QVariantMap Properties() override;
    QDBusMessage Call(const QDBusMessage& call) override;
    QDBusMessage SetProperty(const QDBusMessage& call, const QString& name,
                             const QVariant& value) override;
    // The properties whose values changed since the last look, as they are now; none at the
    // first look.
    QVariantMap Changes();

private:
    // What the properties that change with the players show.
    struct TShown {
        TPlayerStatus Status = TPlayerStatus::Stopped;
        TPlayerItem Item;
        bool HasPlayer = false;
        bool CanSeek = false;
    };
    // Brings what is shown up to date; describes the item (reading its tags) only when the
    // item, the status or the player moved since the last look.
    void Refresh();
    QVariantMap Metadata() const;
    QDBusMessage Seek(const QDBusMessage& call, qint64 offset);
    QDBusMessage SetPosition(const QDBusMessage& call, const QString& track, qint64 position);
    QDBusMessage OpenUri(const QDBusMessage& call, const QString& uri);
    void AnnounceSeek();
    TClock& Clock();

    ClockWindow& window_;
    QDBusConnection bus_;
    bool looked_ = false; // what the cheap look found last time:
    TPlayerStatus status_ = TPlayerStatus::Stopped;
    std::uint64_t itemKey_ = 0;
    bool hasPlayer_ = false;
    TShown shown_;
};
