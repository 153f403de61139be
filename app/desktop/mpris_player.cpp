// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_player.h"

#include "app/desktop/mpris_calls.h"
#include "app/window/clock_window.h"

#include <algorithm>
#include <limits>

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

// Facts that are not known are left out of the map, so a client can tell a missing length or track
// number from a real value. An item without an Id yields only the standard path for no track.
QVariantMap MetadataOf(const TPlayerItem& item) {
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

} // namespace

MprisPlayer::MprisPlayer(QObject* object, ClockWindow& window, QDBusConnection bus)
    : QDBusAbstractAdaptor(object), window_(window), bus_(bus) {}

MprisPlayer::~MprisPlayer() {
    // The watcher holds a pointer to this object, so it is taken off here; the window's clock must
    // therefore still exist at this point.
    Follow(false);
}

TDesktopPlayer& MprisPlayer::Desktop() {
    return window_.Clock().DesktopPlayer();
}

void MprisPlayer::Follow(bool on) {
    if (!on) {
        Desktop().Watch({});
        return;
    }
    announced_ = Shown(); // the first look: what the desktop finds when it asks
    // Set only after the baseline is taken, so the first announcement compares with what was
    // really shown.
    Desktop().Watch([this] { PlayersChanged(); });
}

// Describing an item reads the file's tags, so the description is kept until the status, the
// item's key or the presence of a player changes. The result refers to the one kept copy, which a
// later call may overwrite.
const MprisPlayer::TShown& MprisPlayer::Shown() {
    TDesktopPlayer& desktop = Desktop();
    const TPlayerStatus status = desktop.Status();
    const std::uint64_t itemKey = desktop.ItemKey();
    const bool hasPlayer = desktop.HasPlayer();
    if (looked_ && status == status_ && itemKey == itemKey_ && hasPlayer == hasPlayer_)
        return shown_;
    looked_ = true;
    status_ = status;
    itemKey_ = itemKey;
    hasPlayer_ = hasPlayer;
    shown_ = {status, desktop.Item(), hasPlayer, desktop.CanSeek()};
    return shown_;
}

void MprisPlayer::PlayersChanged() {
    // Several changes in a row share one queued look, so they lead to a single signal.
    if (announcing_)
        return;
    announcing_ = true;
    // Queued because the watcher is called while the clock's handler is still running; the look is
    // taken later, from the event loop.
    QMetaObject::invokeMethod(this, &MprisPlayer::AnnounceChanges, Qt::QueuedConnection);
}

void MprisPlayer::AnnounceChanges() {
    // Cleared before the look, so a change that comes during it queues another one.
    announcing_ = false;
    const TShown& now = Shown();
    QVariantMap changed;
    if (now.Status != announced_.Status)
        changed["PlaybackStatus"] = StatusName(now.Status);
    if (now.Item != announced_.Item)
        changed["Metadata"] = MetadataOf(now.Item);
    // The three abilities depend on the same fact, so they change together.
    if (now.HasPlayer != announced_.HasPlayer) {
        changed["CanGoNext"] = now.HasPlayer;
        changed["CanGoPrevious"] = now.HasPlayer;
        changed["CanPause"] = now.HasPlayer;
    }
    if (now.CanSeek != announced_.CanSeek)
        changed["CanSeek"] = now.CanSeek;
    // This must be a copy: the reference leads to the kept description, which the next look
    // replaces.
    announced_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, "org.freedesktop.DBus.Properties",
                                                     "PropertiesChanged");
    // The signal carries the interface, the new values and the names of properties that changed
    // without a value, of which there are none.
    signal << QString(kInterface) << changed << QStringList();
    bus_.send(signal);
}

QString MprisPlayer::PlaybackStatus() {
    return StatusName(Shown().Status);
}

QVariantMap MprisPlayer::Metadata() {
    return MetadataOf(Shown().Item);
}

qlonglong MprisPlayer::Position() {
    // Read live, not from the kept description, because it moves on without any change being
    // reported.
    return Desktop().Position();
}

bool MprisPlayer::HasPlayer() {
    return Shown().HasPlayer;
}

bool MprisPlayer::CanSeek() {
    return Shown().CanSeek;
}

void MprisPlayer::Press(const QDBusMessage& call, void (TDesktopPlayer::*button)()) {
    // The buttons take no arguments, so the expected signature is empty; a refused call has
    // already been answered and presses nothing.
    if (!RefusedArguments(bus_, call, ""))
        window_.Run([button](TClock& clock) { (clock.DesktopPlayer().*button)(); });
}

void MprisPlayer::Next(const QDBusMessage& call) {
    Press(call, &TDesktopPlayer::Next);
}

void MprisPlayer::Previous(const QDBusMessage& call) {
    Press(call, &TDesktopPlayer::Previous);
}

void MprisPlayer::Pause(const QDBusMessage& call) {
    Press(call, &TDesktopPlayer::Pause);
}

void MprisPlayer::PlayPause(const QDBusMessage& call) {
    Press(call, &TDesktopPlayer::PlayPause);
}

void MprisPlayer::Stop(const QDBusMessage& call) {
    Press(call, &TDesktopPlayer::Stop);
}

void MprisPlayer::Play(const QDBusMessage& call) {
    Press(call, &TDesktopPlayer::Play);
}

void MprisPlayer::Seek(qlonglong offset) {
    const TShown& shown = Shown();
    if (!shown.CanSeek)
        return;
    const qint64 position = Desktop().Position();
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    // The comparison avoids an overflow in the sum: a huge offset ends at the largest value. A
    // step back past the start ends at 0, as with 10 seconds played and an offset of -15000000.
    const qint64 target =
        offset > kLast - position ? kLast : std::max<qint64>(position + offset, 0);
    // With a 200 second item at 195, a step of 10 seconds gives 205 and moves on to the next item.
    // An unknown length is 0, so the target then goes to SeekTo, where the player checks it.
    if (shown.Item.Length > 0 && target >= shown.Item.Length)
        window_.Run([](TClock& clock) { clock.DesktopPlayer().Next(); }); // past the end
    else
        SeekTo(target);
}

void MprisPlayer::SetPosition(const QDBusObjectPath& track, qlonglong position) {
    const TShown& shown = Shown();
    // A stale track, or a position outside the track, is ignored.
    if (shown.Item.Id.empty() || track.path().toStdString() != shown.Item.Id || !shown.CanSeek ||
        position < 0 || (shown.Item.Length > 0 && position > shown.Item.Length))
        return;
    // A position equal to the length gets this far, but the player's own check refuses it and no
    // signal is sent.
    SeekTo(position);
}

void MprisPlayer::SeekTo(qint64 position) {
    bool seeked = false;
    // The result is written through a reference, so it can be read below only because the handler
    // has finished when Run returns.
    window_.Run([&](TClock& clock) { seeked = clock.DesktopPlayer().Seek(position); });
    if (seeked)
        emit Seeked(Desktop().Position());
}

void MprisPlayer::OpenUri(const QString& uri, const QDBusMessage& call) {
    const QUrl url(uri, QUrl::StrictMode);
    const bool local = url.isValid() && url.scheme() == "file" &&
                       (url.host().isEmpty() || url.host() == "localhost") && !url.hasQuery() &&
                       !url.hasFragment();
    if (!local)
        return ReplyError(bus_, call, "org.freedesktop.DBus.Error.NotSupported",
                          "Only file: URLs of this computer are opened");
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    // Decoding may bring in a zero byte from %00, which would cut the name short where it is used
    // as a C string; relative paths are refused too.
    if (path.isEmpty() || path[0] != '/' || path.contains('\0'))
        return ReplyError(bus_, call, QDBusError::errorString(QDBusError::InvalidArgs),
                          "not a file's path: " + uri);
    // As a file handed over by remote control: it plays alone in the Media Player mode.
    const std::optional<std::string> error = window_.RunCommand(
        [file = path.toStdString()](TClock& clock) { return clock.PlaySingleFile(file); });
    // No value means that the file was accepted; otherwise the text is in the local 8-bit encoding
    // and becomes the error reply.
    if (error)
        ReplyError(bus_, call, "org.freedesktop.DBus.Error.Failed",
                   QString::fromLocal8Bit(error->c_str()));
}

void MprisPlayer::Seek(const QDBusMessage& call) {
    // In D-Bus signatures "x" is a signed 64-bit integer, here the offset in microseconds.
    RefusedArguments(bus_, call, "x");
}

void MprisPlayer::SetPosition(const QDBusMessage& call) {
    // An object path, the track's id, followed by a 64-bit position.
    RefusedArguments(bus_, call, "ox");
}

void MprisPlayer::OpenUri(const QDBusMessage& call) {
    RefusedArguments(bus_, call, "s");
}
