// SPDX-License-Identifier: GPL-3.0-or-later
// org.mpris.MediaPlayer2: the program itself, which the desktop can raise or end.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

class ClockWindow;

class MprisRoot final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    // On `object`, which the service puts on the bus.
    MprisRoot(QObject* object, ClockWindow& window, QDBusConnection bus)
        : QDBusAbstractAdaptor(object), window_(window), bus_(bus) {}

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return "Chronella"; }
    QString DesktopEntry() const { return "chronella"; }
    QStringList SupportedUriSchemes() const { return {"file"}; }
    // The kinds the media player plays, as the desktop file lists them.
    QStringList SupportedMimeTypes() const {
        return {"audio/mpeg",      "audio/mp2",    "audio/x-wav",     "audio/wav",
                "audio/midi",      "audio/x-midi", "video/x-msvideo", "video/mpeg",
                "audio/x-mpegurl", "audio/mpegurl"};
    }

public slots:
    void Raise(const QDBusMessage& call);
    void Quit(const QDBusMessage& call);

private:
    ClockWindow& window_;
    QDBusConnection bus_;
};
