// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's notification area on a private bus, as a desktop shell offers it
// over D-Bus (StatusNotifierWatcher with a host registered):
//   fake_status_notifier_watcher BUS-ADDRESS
// It prints "ready" once it has its name, then "item SERVICE" for each icon that registers.
#include <cstdio>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

namespace {

// Serves one D-Bus object that programs call to announce a tray icon. main connects to the bus,
// registers the object and its name, then enters the event loop, from which QtDBus passes incoming
// calls to handleMessage. Registrations gather in a list that property reads hand back, and each
// is printed as it arrives.
const QString kInterface = "org.kde.StatusNotifierWatcher";

class FakeWatcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override {
        return "<interface name=\"org.kde.StatusNotifierWatcher\">"
               "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/>"
               "</method><method name=\"RegisterStatusNotifierHost\">"
               "<arg type=\"s\" direction=\"in\"/></method>"
               "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
               "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
               "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
               "</interface>";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        // Property reads come on the standard properties interface, so they are matched before the
        // kInterface check, which would turn them away.
        if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get" &&
            args.size() == 2) {
            const QString name = args[1].toString();
            // A name other than these two, known or not, is answered with the list of items.
            const QVariant value = name == "IsStatusNotifierHostRegistered" ? QVariant(true)
                                   : name == "ProtocolVersion"              ? QVariant(0)
                                                                            : QVariant(items_);
            // Get must return a D-Bus variant; without the QDBusVariant wrapper the reply would
            // carry a bare boolean, integer or string list.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (message.interface() != kInterface)
            return false;
        if (message.member() == "RegisterStatusNotifierItem" && args.size() == 1) {
            items_ << args[0].toString();
            std::printf("item %s\n", qPrintable(args[0].toString()));
            // Output to a pipe is buffered in blocks, so without the flush a waiting reader would
            // not see the line.
            std::fflush(stdout);
        }
        connection.send(message.createReply());
        return true;
    }

private:
    QStringList items_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "bus");
    FakeWatcher watcher;
    // The object goes first, so a client that reacts to the name appearing already finds it there.
    if (!bus.registerVirtualObject("/StatusNotifierWatcher", &watcher) ||
        !bus.registerService(kInterface))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
