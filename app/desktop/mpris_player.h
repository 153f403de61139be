// SPDX-License-Identifier: GPL-3.0-or-later
// org.mpris.MediaPlayer2.Player: the player in play as the desktop's media keys, sound menu and
// lock screen see and operate it. Each method is the player button it stands for. When the
// players change, the properties that changed with them are announced in one signal, once the
// handler that changed them is done.
#pragma once

#include "app/desktop/player_item.h"

#include <cstdint>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

class ClockWindow;
class TDesktopPlayer;

class MprisPlayer final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE KeepRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE KeepVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ HasPlayer)
    Q_PROPERTY(bool CanGoPrevious READ HasPlayer)
    Q_PROPERTY(bool CanPlay READ Always)
    Q_PROPERTY(bool CanPause READ HasPlayer)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ Always)

public:
    // On `object`, which the service puts on the bus.
    MprisPlayer(QObject* object, ClockWindow& window, QDBusConnection bus);
    ~MprisPlayer() override;
    // Starts and stops following the clock's players.
    void Follow(bool on);

    QString PlaybackStatus();
    QVariantMap Metadata();
    qlonglong Position();
    bool HasPlayer();
    bool CanSeek();
    // The players have one speed, and their loudness is the system mixer's, which the volume
    // bar and the desktop's own controls set: either is accepted and kept as it is.
    double Rate() const { return 1.0; }
    void KeepRate(double) {}
    double Volume() const { return 1.0; }
    void KeepVolume(double) {}
    bool Always() const { return true; }

public slots:
    void Next(const QDBusMessage& call);
    void Previous(const QDBusMessage& call);
    void Pause(const QDBusMessage& call);
    void PlayPause(const QDBusMessage& call);
    void Stop(const QDBusMessage& call);
    void Play(const QDBusMessage& call);
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri, const QDBusMessage& call);
    // The three called with other arguments: refused.
    void Seek(const QDBusMessage& call);
    void SetPosition(const QDBusMessage& call);
    void OpenUri(const QDBusMessage& call);

signals:
    void Seeked(qlonglong Position);

private:
    // What the properties that change with the players show.
    struct TShown {
        TPlayerStatus Status = TPlayerStatus::Stopped;
        TPlayerItem Item;
        bool HasPlayer = false;
        bool CanSeek = false;
    };
    // What is shown now; describes the item (reading its tags) only when the item, the status
    // or the player moved since the last look.
    const TShown& Shown();
    // The players changed: one announcement once the handler is done, however many changes.
    void PlayersChanged();
    void AnnounceChanges();
    // A player button on the desktop's player, unless the call brought arguments.
    void Press(const QDBusMessage& call, void (TDesktopPlayer::*button)());
    void SeekTo(qint64 position);
    TDesktopPlayer& Desktop();

    ClockWindow& window_;
    QDBusConnection bus_;
    bool looked_ = false; // what the cheap look found last time:
    TPlayerStatus status_ = TPlayerStatus::Stopped;
    std::uint64_t itemKey_ = 0;
    bool hasPlayer_ = false;
    TShown shown_;
    TShown announced_; // what the desktop was told last
    bool announcing_ = false;
};
