// SPDX-License-Identifier: GPL-3.0-or-later
// Notices through org.freedesktop.Notifications. Every call is asynchronous: a slow or missing
// server never holds up the clock, and its answers arrive later on the event loop.
#include "platform/desktop_notifier.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kStopKey = QStringLiteral("stop");
const QString kSnoozeKey = QStringLiteral("snooze");
const QString kDefaultKey = QStringLiteral("default");

// Receives the server's signals; they are broadcast for every program's notices, so only the
// ids this program was given are acted on.
class DBusDesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT

public:
    DBusDesktopNotifier(TNoticeActions actions, std::optional<std::string> busAddress)
        : actions_(std::move(actions)), busAddress_(std::move(busAddress)),
          connectionName_(NewConnectionName()) {}

    ~DBusDesktopNotifier() override {
        if (triedBus_)
            QDBusConnection::disconnectFromBus(connectionName_);
    }
    DBusDesktopNotifier(const DBusDesktopNotifier&) = delete;
    DBusDesktopNotifier& operator=(const DBusDesktopNotifier&) = delete;

    void Notify(const TDesktopNotice& notice) override {
        if (!Connect())
            return;
        if (!knowsCapabilities_) {
            waiting_.push_back(notice);
            return;
        }
        Send(notice);
    }

public slots:
    // The answer to a Notify can reach this object after a signal about the notice it made,
    // so a signal for an unknown id waits while answers are still to come.
    void ActionInvoked(uint id, const QString& key) {
        const auto notice = ids_.find(id);
        if (notice == ids_.end()) {
            if (unanswered_ > 0)
                early_.emplace_back(id, key);
            return;
        }
        if (key == kStopKey && actions_.Stop)
            actions_.Stop(notice->second);
        else if (key == kSnoozeKey && actions_.Snooze)
            actions_.Snooze();
        else if (key == kDefaultKey && actions_.Activate)
            actions_.Activate();
    }
    void NotificationClosed(uint id, uint) { ids_.erase(id); }

private:
    void Send(const TDesktopNotice& notice) {
        QStringList actions;
        actions << kDefaultKey << tr("Show the clock");
        if (notice.OffersSnooze)
            actions << kSnoozeKey << tr("Snooze");
        if (notice.OffersStop)
            actions << kStopKey << tr("Stop");
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notice.Level)));
        hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("chronella"));
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
        // A fresh notice every time (replaces_id 0) that stays until dismissed (time-out 0).
        call << QStringLiteral("Chronella") << 0u << QStringLiteral("chronella")
             << QString::fromUtf8(notice.Summary) << Body(notice.Body) << actions << hints << 0;
        ++unanswered_;
        auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        const bool ofAlarm = notice.OfAlarm;
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, ofAlarm] {
            const QDBusPendingReply<uint> reply = *pending;
            pending->deleteLater();
            --unanswered_;
            if (reply.isValid())
                ids_.emplace(reply.value(), ofAlarm);
            std::vector<std::pair<uint, QString>> early;
            early.swap(early_);
            for (const auto& [id, key] : early)
                ActionInvoked(id, key);
        });
    }

    // The session's bus as the environment names it, or the user's bus socket. No bus is
    // started for the clock: without one there are simply no notices.
    static std::optional<std::string> SessionBusAddress() {
        if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
            return address;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat socket {};
        if (!runtime || !*runtime)
            return std::nullopt;
        const std::string path = std::string(runtime) + "/bus";
        if (stat(path.c_str(), &socket) != 0 || !S_ISSOCK(socket.st_mode))
            return std::nullopt;
        return "unix:path=" + path;
    }

    static QString NewConnectionName() {
        static std::atomic<int> count = 0;
        return QStringLiteral("chronella-notices-%1").arg(++count);
    }

    // The bus is looked for at the first notice. Without one, nothing is tried again.
    bool Connect() {
        if (triedBus_)
            return bus_.isConnected();
        triedBus_ = true;
        if (!busAddress_)
            busAddress_ = SessionBusAddress();
        if (!busAddress_)
            return false;
        bus_ = QDBusConnection::connectToBus(QString::fromStdString(*busAddress_), connectionName_);
        if (!bus_.isConnected())
            return false;
        bus_.connect(QString(), kPath, kInterface, "ActionInvoked", this,
                     SLOT(ActionInvoked(uint, QString)));
        bus_.connect(QString(), kPath, kInterface, "NotificationClosed", this,
                     SLOT(NotificationClosed(uint, uint)));
        // The notices wait until the server has said whether it reads markup; a server that
        // cannot say is sent them escaped, as most read markup.
        auto* pending =
            new QDBusPendingCallWatcher(bus_.asyncCall(QDBusMessage::createMethodCall(
                                            kService, kPath, kInterface, "GetCapabilities")),
                                        this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
            const QDBusPendingReply<QStringList> reply = *pending;
            if (reply.isValid())
                bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
            knowsCapabilities_ = true;
            for (const TDesktopNotice& notice : waiting_)
                Send(notice);
            waiting_.clear();
            pending->deleteLater();
        });
        return true;
    }

    QString Body(const std::string& text) const {
        return QString::fromUtf8(NoticeBodyText(text, bodyMarkup_));
    }

    TNoticeActions actions_;
    std::optional<std::string> busAddress_;
    QString connectionName_;
    QDBusConnection bus_{QString()};
    bool triedBus_ = false;
    bool knowsCapabilities_ = false;
    bool bodyMarkup_ = true;
    std::vector<TDesktopNotice> waiting_; // for the server's capabilities
    std::map<uint, bool> ids_; // this program's notices on screen: whether each is the alarm's
    int unanswered_ = 0;       // Notify calls without their answer yet
    std::vector<std::pair<uint, QString>> early_; // actions on ids not known yet
};

} // namespace

std::unique_ptr<DesktopNotifier> OpenDesktopNotifier(TNoticeActions actions,
                                                     const std::optional<std::string>& busAddress) {
    return std::make_unique<DBusDesktopNotifier>(std::move(actions), busAddress);
}

std::string NoticeBodyText(const std::string& text, bool markup, std::size_t maxCharacters) {
    QString shown = QString::fromUtf8(text);
    if (std::size_t(shown.size()) > maxCharacters) {
        qsizetype cut = qsizetype(maxCharacters) - 1;
        if (shown.at(cut).isLowSurrogate())
            --cut; // never half a character
        shown = shown.left(cut) + QChar(0x2026);
    }
    return (markup ? shown.toHtmlEscaped() : shown).toStdString();
}

#include "dbus_desktop_notifier.moc"
