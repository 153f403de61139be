#include "platform/system_shutdown.h"

#include <atomic>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace {

class LogindShutdown final : public SystemShutdown {
public:
    explicit LogindShutdown(std::optional<std::string> busAddress)
        : busAddress_(std::move(busAddress)), connectionName_(NewConnectionName()) {}

    ~LogindShutdown() override {
        if (busAddress_)
            QDBusConnection::disconnectFromBus(connectionName_);
    }
    LogindShutdown(const LogindShutdown&) = delete;
    LogindShutdown& operator=(const LogindShutdown&) = delete;

    bool RequestPowerOff() override {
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
        return bus.call(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    static QString NewConnectionName() {
        static std::atomic<int> count = 0;
        return QStringLiteral("chronella-logind-%1").arg(++count);
    }

    std::optional<std::string> busAddress_;
    QString connectionName_;
};

} // namespace

std::unique_ptr<SystemShutdown> OpenLogindShutdown(const std::optional<std::string>& busAddress) {
    return std::make_unique<LogindShutdown>(busAddress);
}
