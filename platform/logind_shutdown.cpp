// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_shutdown.h"

#include <atomic>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QString>

namespace {

// The request goes out without waiting for its answer: polkit may ask the user for a password
// for as long as the call's time-out, and the clock must go on meanwhile. Nothing is done with
// the answer; a shut-down that goes ahead ends the program through the session's end.
class LogindShutdown final : public SystemShutdown {
public:
    explicit LogindShutdown(std::optional<std::string> busAddress)
        : busAddress_(std::move(busAddress)), connectionName_(NewConnectionName()) {}

    ~LogindShutdown() override {
        delete pending_;
        if (busAddress_)
            QDBusConnection::disconnectFromBus(connectionName_);
    }
    LogindShutdown(const LogindShutdown&) = delete;
    LogindShutdown& operator=(const LogindShutdown&) = delete;

    bool RequestPowerOff() override {
        // One request at a time, so that polkit does not ask twice.
        if (pending_)
            return true;
        QDBusConnection bus =
            busAddress_ ? QDBusConnection::connectToBus(QString::fromStdString(*busAddress_),
                                                        connectionName_)
                        : QDBusConnection::systemBus();
        if (!bus.isConnected())
            return false;
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                           "org.freedesktop.login1.Manager", "PowerOff");
        // Interactive, so that polkit may ask the user instead of refusing outright.
        call << true;
        call.setInteractiveAuthorizationAllowed(true);
        pending_ = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(pending_, &QDBusPendingCallWatcher::finished, pending_, [this] {
            pending_->deleteLater();
            pending_ = nullptr;
        });
        return true;
    }

private:
    static QString NewConnectionName() {
        static std::atomic<int> count = 0;
        return QStringLiteral("chronella-logind-%1").arg(++count);
    }

    std::optional<std::string> busAddress_;
    QString connectionName_;
    QDBusPendingCallWatcher* pending_ = nullptr; // the request waiting for its answer
};

} // namespace

std::unique_ptr<SystemShutdown> OpenLogindShutdown(const std::optional<std::string>& busAddress) {
    return std::make_unique<LogindShutdown>(busAddress);
}
