// A stand-in for systemd-logind on a private bus, for the shut-down tests:
//   fake_logind BUS-ADDRESS accept|refuse
// It owns org.freedesktop.login1, answers PowerOff by accepting or refusing, and prints every
// call on its output as "PowerOff(<signature>) interactive=<b> auth=<b>", after a first line
// "ready".
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace {

class FakeManager final : public QDBusVirtualObject {
public:
    explicit FakeManager(bool accept) : accept_(accept) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.login1.Manager" ||
            message.member() != "PowerOff")
            return false;
        const QList<QVariant> args = message.arguments();
        const bool interactive = args.size() == 1 && args[0].toBool();
        std::printf("PowerOff(%s) interactive=%s auth=%s\n", qPrintable(message.signature()),
                    interactive ? "true" : "false",
                    message.isInteractiveAuthorizationAllowed() ? "true" : "false");
        std::fflush(stdout);
        connection.send(accept_ ? message.createReply()
                                : message.createErrorReply(QDBusError::AccessDenied,
                                                           "Interactive authentication failed"));
        return true;
    }

private:
    bool accept_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "bus");
    FakeManager manager(std::strcmp(argv[2], "accept") == 0);
    if (!bus.registerVirtualObject("/org/freedesktop/login1", &manager) ||
        !bus.registerService("org.freedesktop.login1"))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
