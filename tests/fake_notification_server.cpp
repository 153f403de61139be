// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's notification server on a private bus, for the notice tests:
//   fake_notification_server BUS-ADDRESS markup|plain
// It owns org.freedesktop.Notifications, says whether it reads body markup, and prints each
// Notify on its output as one line
//   Notify app=A replaces=N icon=I summary=S body=B actions=K1,L1,... urgency=U timeout=T
// answering with the ids 1, 2, 3 ... in turn, after a first line "ready". A line on its input,
// "invoke ID KEY" or "close ID", sends the ActionInvoked or NotificationClosed signal.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kPath = "/org/freedesktop/Notifications";
const QString kInterface = "org.freedesktop.Notifications";

class FakeServer final : public QDBusVirtualObject {
public:
    explicit FakeServer(bool markup) : markup_(markup) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kInterface)
            return false;
        if (message.member() == "GetCapabilities") {
            QStringList capabilities{"actions", "body"};
            if (markup_)
                capabilities << "body-markup";
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() != "Notify")
            return false;
        const QList<QVariant> args = message.arguments();
        if (message.signature() != "susssasa{sv}i") {
            std::printf("Notify with signature %s\n", qPrintable(message.signature()));
        } else {
            const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
            const QVariant urgency = hints.value("urgency");
            std::printf(
                "Notify app=%s replaces=%u icon=%s summary=%s body=%s actions=%s "
                "urgency=%s%s timeout=%d\n",
                qPrintable(args[0].toString()), args[1].toUInt(), qPrintable(args[2].toString()),
                qPrintable(args[3].toString()), qPrintable(args[4].toString()),
                qPrintable(args[5].toStringList().join(',')),
                qPrintable(QString::number(urgency.value<uchar>())),
                urgency.metaType().id() == QMetaType::UChar ? "" : "(not a byte)", args[7].toInt());
        }
        std::fflush(stdout);
        connection.send(message.createReply(QVariant::fromValue(++lastId_)));
        return true;
    }

private:
    bool markup_;
    uint lastId_ = 0;
};

void Emit(const QDBusConnection& bus, const char* name, const QList<QVariant>& args) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
    signal.setArguments(args);
    bus.send(signal);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "bus");
    FakeServer server(std::strcmp(argv[2], "markup") == 0);
    if (!bus.registerVirtualObject(kPath, &server) ||
        !bus.registerService("org.freedesktop.Notifications"))
        return 1;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending; // input not yet ended by a line break
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(chunk, std::size_t(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            uint id = 0;
            char key[64] = {};
            if (std::sscanf(line.c_str(), "invoke %u %63s", &id, key) == 2)
                Emit(bus, "ActionInvoked", {QVariant::fromValue(id), QString::fromLatin1(key)});
            else if (std::sscanf(line.c_str(), "close %u", &id) == 1)
                Emit(bus, "NotificationClosed", {QVariant::fromValue(id), QVariant::fromValue(2u)});
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
