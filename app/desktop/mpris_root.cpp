// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_root.h"

#include "app/window/clock_window.h"

#include <QDBusConnection>
#include <QStringList>
#include <QTimer>

QString MprisRoot::Name() const {
    return "org.mpris.MediaPlayer2";
}

QString MprisRoot::Introspection() const {
    return R"(  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
)";
}

QVariantMap MprisRoot::Properties() {
    return {
        {"CanQuit", true},
        {"CanRaise", true},
        {"HasTrackList", false},
        {"Identity", QString("Chronella")},
        {"DesktopEntry", QString("chronella")},
        {"SupportedUriSchemes", QStringList{"file"}},
        // The kinds the media player plays, as the desktop file lists them.
        {"SupportedMimeTypes", QStringList{"audio/mpeg", "audio/mp2", "audio/x-wav", "audio/wav",
                                           "audio/midi", "audio/x-midi", "video/x-msvideo",
                                           "video/mpeg", "audio/x-mpegurl", "audio/mpegurl"}},
    };
}

QDBusMessage MprisRoot::Call(const QDBusMessage& call) {
    if (!call.signature().isEmpty())
        return InvalidArgs(call, "takes no arguments");
    if (call.member() == "Raise") {
        window_.Run([](TClock& clock) { clock.TrayIcon1Click(); });
        return call.createReply();
    }
    if (call.member() == "Quit") {
        // Ends the program as the menu's Exit does, once the caller has its answer: the bus
        // answers a call of ours only after it has read everything sent before it.
        QTimer::singleShot(0, &window_, [this] {
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
            window_.Run([](TClock& clock) { clock.Exit1Click(); });
        });
        return call.createReply();
    }
    return UnknownMethod(call);
}

QDBusMessage MprisRoot::SetProperty(const QDBusMessage& call, const QString& name,
                                    const QVariant&) {
    return ReadOnlyProperty(call, name);
}
