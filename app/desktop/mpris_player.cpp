// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_player.h"

#include "app/window/clock_window.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include <QDBusObjectPath>
#include <QFile>
#include <QStringList>
#include <QUrl>

namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kInterface = "org.mpris.MediaPlayer2.Player";

QString StatusName(TPlayerStatus status) {
    switch (status) {
    case TPlayerStatus::Playing:
        return "Playing";
    case TPlayerStatus::Paused:
        return "Paused";
    case TPlayerStatus::Stopped:
        break;
    }
    return "Stopped";
}

// The fixed signature of each method.
QString SignatureOf(const QString& method) {
    if (method == "Seek")
        return "x";
    if (method == "SetPosition")
        return "ox";
    if (method == "OpenUri")
        return "s";
    return "";
}

} // namespace

QString MprisPlayer::Name() const {
    return kInterface;
}

QString MprisPlayer::Introspection() const {
    return R"(  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
    <method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/>
      <arg name="Position" type="x" direction="in"/>
    </method>
    <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";
}

TClock& MprisPlayer::Clock() {
    return window_.Clock();
}

void MprisPlayer::Refresh() {
    TClock& clock = Clock();
    const TPlayerStatus status = clock.DesktopPlayer().Status();
    const std::uint64_t itemKey = clock.DesktopPlayer().ItemKey();
    const bool hasPlayer = clock.DesktopPlayer().HasPlayer();
    if (looked_ && status == status_ && itemKey == itemKey_ && hasPlayer == hasPlayer_)
        return;
    looked_ = true;
    status_ = status;
    itemKey_ = itemKey;
    hasPlayer_ = hasPlayer;
    shown_ = {status, clock.DesktopPlayer().Item(), hasPlayer, clock.DesktopPlayer().CanSeek()};
}

QVariantMap MprisPlayer::Changes() {
    const bool looked = looked_;
    const TShown before = shown_;
    Refresh();
    QVariantMap changed;
    if (!looked)
        return changed;
    if (shown_.Status != before.Status)
        changed["PlaybackStatus"] = StatusName(shown_.Status);
    if (shown_.Item != before.Item)
        changed["Metadata"] = Metadata();
    if (shown_.HasPlayer != before.HasPlayer) {
        changed["CanGoNext"] = shown_.HasPlayer;
        changed["CanGoPrevious"] = shown_.HasPlayer;
        changed["CanPause"] = shown_.HasPlayer;
    }
    if (shown_.CanSeek != before.CanSeek)
        changed["CanSeek"] = shown_.CanSeek;
    return changed;
}

QVariantMap MprisPlayer::Metadata() const {
    const TPlayerItem& item = shown_.Item;
    QVariantMap metadata;
    if (item.Id.empty()) {
        metadata["mpris:trackid"] =
            QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
        return metadata;
    }
    metadata["mpris:trackid"] =
        QVariant::fromValue(QDBusObjectPath(QString::fromStdString(item.Id)));
    metadata["xesam:title"] = QString::fromStdString(item.Title);
    if (!item.Artist.empty())
        metadata["xesam:artist"] = QStringList{QString::fromStdString(item.Artist)};
    if (item.Length > 0)
        metadata["mpris:length"] = qlonglong(item.Length);
    if (!item.Path.empty())
        metadata["xesam:url"] =
            QUrl::fromLocalFile(QFile::decodeName(item.Path.c_str())).toString(QUrl::FullyEncoded);
    if (item.TrackNumber != 0)
        metadata["xesam:trackNumber"] = int(item.TrackNumber);
    if (item.DiscLength > 0)
        metadata["chronella:discLength"] = qlonglong(item.DiscLength);
    return metadata;
}

QVariantMap MprisPlayer::Properties() {
    Refresh();
    const bool hasPlayer = shown_.HasPlayer;
    return {
        {"PlaybackStatus", StatusName(shown_.Status)},
        {"Rate", 1.0},
        {"Metadata", Metadata()},
        {"Volume", 1.0},
        {"Position", qlonglong(Clock().DesktopPlayer().Position())},
        {"MinimumRate", 1.0},
        {"MaximumRate", 1.0},
        {"CanGoNext", hasPlayer},
        {"CanGoPrevious", hasPlayer},
        {"CanPlay", true},
        {"CanPause", hasPlayer},
        {"CanSeek", shown_.CanSeek},
        {"CanControl", true},
    };
}

QDBusMessage MprisPlayer::Call(const QDBusMessage& call) {
    const QString method = call.member();
    using Action = void (TDesktopPlayer::*)();
    static const std::pair<const char*, Action> buttons[] = {
        {"Next", &TDesktopPlayer::Next},   {"Previous", &TDesktopPlayer::Previous},
        {"Pause", &TDesktopPlayer::Pause}, {"PlayPause", &TDesktopPlayer::PlayPause},
        {"Stop", &TDesktopPlayer::Stop},   {"Play", &TDesktopPlayer::Play},
    };
    const auto button = std::find_if(std::begin(buttons), std::end(buttons),
                                     [&](const auto& entry) { return method == entry.first; });
    const bool known = button != std::end(buttons) || method == "Seek" || method == "SetPosition" ||
                       method == "OpenUri";
    if (!known)
        return UnknownMethod(call);
    if (call.signature() != SignatureOf(method))
        return InvalidArgs(call, "expected the arguments (" + SignatureOf(method) + ")");
    const QVariantList args = call.arguments();
    if (button != std::end(buttons)) {
        window_.Run(
            [action = button->second](TClock& clock) { (clock.DesktopPlayer().*action)(); });
        return call.createReply();
    }
    if (method == "Seek")
        return Seek(call, args[0].toLongLong());
    if (method == "SetPosition")
        return SetPosition(call, args[0].value<QDBusObjectPath>().path(), args[1].toLongLong());
    return OpenUri(call, args[0].toString());
}

QDBusMessage MprisPlayer::Seek(const QDBusMessage& call, qint64 offset) {
    Refresh();
    if (!shown_.CanSeek)
        return call.createReply();
    const qint64 position = Clock().DesktopPlayer().Position();
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    const qint64 target =
        offset > kLast - position ? kLast : std::max<qint64>(position + offset, 0);
    bool seeked = false;
    if (shown_.Item.Length > 0 && target >= shown_.Item.Length)
        window_.Run(
            [](TClock& clock) { clock.DesktopPlayer().Next(); }); // past the end: the next item
    else
        window_.Run([&](TClock& clock) { seeked = clock.DesktopPlayer().Seek(target); });
    if (seeked)
        AnnounceSeek();
    return call.createReply();
}

QDBusMessage MprisPlayer::SetPosition(const QDBusMessage& call, const QString& track,
                                      qint64 position) {
    Refresh();
    // A stale track, or a position outside the track, is ignored.
    if (shown_.Item.Id.empty() || track.toStdString() != shown_.Item.Id || !shown_.CanSeek ||
        position < 0 || (shown_.Item.Length > 0 && position > shown_.Item.Length))
        return call.createReply();
    bool seeked = false;
    window_.Run([&](TClock& clock) { seeked = clock.DesktopPlayer().Seek(position); });
    if (seeked)
        AnnounceSeek();
    return call.createReply();
}

QDBusMessage MprisPlayer::OpenUri(const QDBusMessage& call, const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    const bool local = url.isValid() && url.scheme() == "file" &&
                       (url.host().isEmpty() || url.host() == "localhost") && !url.hasQuery() &&
                       !url.hasFragment();
    if (!local)
        return call.createErrorReply("org.freedesktop.DBus.Error.NotSupported",
                                     "Only file: URLs of this computer are opened");
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    if (path.isEmpty() || path[0] != '/' || path.contains('\0'))
        return InvalidArgs(call, "not a file's path: " + uri);
    // As a file handed over by remote control: it plays alone in the Media Player mode.
    const std::optional<std::string> error = window_.RunCommand(
        [file = path.toStdString()](TClock& clock) { return clock.PlaySingleFile(file); });
    if (error)
        return call.createErrorReply("org.freedesktop.DBus.Error.Failed",
                                     QString::fromLocal8Bit(error->c_str()));
    return call.createReply();
}

void MprisPlayer::AnnounceSeek() {
    QDBusMessage seeked = QDBusMessage::createSignal(kObjectPath, kInterface, "Seeked");
    seeked << qlonglong(Clock().DesktopPlayer().Position());
    bus_.send(seeked);
}

QDBusMessage MprisPlayer::SetProperty(const QDBusMessage& call, const QString& name,
                                      const QVariant& value) {
    if (name != "Rate" && name != "Volume")
        return ReadOnlyProperty(call, name);
    if (value.metaType() != QMetaType::fromType<double>())
        return InvalidArgs(call, name + " is a double");
    // Accepted and kept as they are: the players have one speed, and their loudness is the
    // system mixer's, which the volume bar and the desktop's own controls set.
    return call.createReply();
}
