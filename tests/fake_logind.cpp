// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for systemd-logind on a private bus, for the shut-down tests:
//   fake_logind BUS-ADDRESS accept|refuse|hold
// It owns org.freedesktop.login1, answers PowerOff by accepting or refusing, and prints every
// call on its output as "PowerOff(<signature>) interactive=<b> auth=<b>", after a first line
// "ready". With "hold" it answers as polkit would after asking the user: each call is accepted
// only when a line arrives on its input.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QSocketNotifier>

namespace {

class FakeManager final : public QDBusVirtualObject {
public:
    enum class Answer { Accept, Refuse, Hold };
    explicit FakeManager(Answer answer) : answer_(answer) {}

    // Accepts the oldest call held.
    void Release(const QDBusConnection& connection) {
        if (!held_.isEmpty())
            connection.send(held_.takeFirst().createReply());
    }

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
        if (answer_ == Answer::Hold) {
            message.setDelayedReply(true);
            held_.append(message);
        } else {
            connection.send(answer_ == Answer::Accept
                                ? message.createReply()
                                : message.createErrorReply(QDBusError::AccessDenied,
                                                           "Interactive authentication failed"));
        }
        return true;
    }

private:
    Answer answer_;
    QList<QDBusMessage> held_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "bus");
    const FakeManager::Answer answer =
        std::strcmp(argv[2], "accept") == 0 ? FakeManager::Answer::Accept
        : std::strcmp(argv[2], "hold") == 0 ? FakeManager::Answer::Hold
                                            : FakeManager::Answer::Refuse;
    FakeManager manager(answer);
    if (!bus.registerVirtualObject("/org/freedesktop/login1", &manager) ||
        !bus.registerService("org.freedesktop.login1"))
        return 1;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        if (read(STDIN_FILENO, line, sizeof line) <= 0) {
            input.setEnabled(false);
            return;
        }
        manager.Release(bus);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
