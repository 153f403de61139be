// SPDX-License-Identifier: GPL-3.0-or-later
// Sleep through logind's inhibitor locks: a "delay" lock on "sleep" held while the program runs,
// so that logind waits (a few seconds at most) for it before a suspend, and a "block" lock on
// "idle" while an alert sounds. A lock is the descriptor logind hands out; closing it releases
// the lock.
#include "platform/system_sleep.h"

#include <atomic>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// One inhibitor lock, asked for asynchronously: a lock released before logind's answer comes
// is closed as soon as it arrives.
class InhibitorLock {
public:
    InhibitorLock(QString what, QString why, QString mode)
        : what_(std::move(what)), why_(std::move(why)), mode_(std::move(mode)) {}

    void Take(const QDBusConnection& bus, QObject* context) {
        if (wanted_)
            return;
        wanted_ = true;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, "Inhibit");
        call << what_ << QStringLiteral("Chronella") << why_ << mode_;
        const int request = ++requests_;
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
        QObject::connect(pending, &QDBusPendingCallWatcher::finished, context,
                         [this, pending, request] {
                             const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *pending;
                             pending->deleteLater();
                             if (reply.isValid() && wanted_ && request == requests_)
                                 lock_ = reply.value();
                         });
    }
    void Release() {
        wanted_ = false;
        lock_ = QDBusUnixFileDescriptor(); // closes the descriptor held
    }

private:
    QString what_, why_, mode_;
    bool wanted_ = false;
    int requests_ = 0; // the answer to the latest request is the one kept
    QDBusUnixFileDescriptor lock_;
};

class LogindSleep final : public QObject, public SystemSleep {
    Q_OBJECT

public:
    LogindSleep(TSleepHandlers handlers, const std::optional<std::string>& busAddress)
        : handlers_(std::move(handlers)), connectionName_(NewConnectionName()),
          separateBus_(busAddress.has_value()),
          bus_(busAddress ? QDBusConnection::connectToBus(QString::fromStdString(*busAddress),
                                                          connectionName_)
                          : QDBusConnection::systemBus()) {
        if (!bus_.isConnected())
            return;
        bus_.connect(kService, kPath, kManager, "PrepareForSleep", this,
                     SLOT(PrepareForSleep(bool)));
        sleep_.Take(bus_, this);
    }
    ~LogindSleep() override {
        sleep_.Release();
        idle_.Release();
        if (separateBus_)
            QDBusConnection::disconnectFromBus(connectionName_);
    }
    LogindSleep(const LogindSleep&) = delete;
    LogindSleep& operator=(const LogindSleep&) = delete;

    void KeepAwake(bool on) override {
        if (!bus_.isConnected())
            return;
        if (on)
            idle_.Take(bus_, this);
        else
            idle_.Release();
    }

private slots:
    // Before the suspend the handler gets the program ready, then the lock goes so that the
    // suspend need not wait; after the resume the lock is taken for the next one.
    void PrepareForSleep(bool start) {
        if (start) {
            if (handlers_.BeforeSleep)
                handlers_.BeforeSleep();
            sleep_.Release();
        } else {
            sleep_.Take(bus_, this);
            if (handlers_.AfterResume)
                handlers_.AfterResume();
        }
    }

private:
    static QString NewConnectionName() {
        static std::atomic<int> count = 0;
        return QStringLiteral("chronella-sleep-%1").arg(++count);
    }

    TSleepHandlers handlers_;
    QString connectionName_;
    bool separateBus_;
    QDBusConnection bus_;
    InhibitorLock sleep_{QStringLiteral("sleep"),
                         QStringLiteral("Sets the wake-up time for the alarm and the countdown"),
                         QStringLiteral("delay")};
    InhibitorLock idle_{QStringLiteral("idle"),
                        QStringLiteral("An alarm or the countdown is sounding"),
                        QStringLiteral("block")};
};

} // namespace

std::unique_ptr<SystemSleep> OpenLogindSleep(TSleepHandlers handlers,
                                             const std::optional<std::string>& busAddress) {
    return std::make_unique<LogindSleep>(std::move(handlers), busAddress);
}

#include "logind_sleep.moc"
