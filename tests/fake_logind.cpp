// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for systemd-logind on a private bus, for the shut-down and sleep tests:
//   fake_logind BUS-ADDRESS accept|refuse|hold
// It owns org.freedesktop.login1, answers PowerOff by accepting or refusing, and prints every
// call on its output as "PowerOff(<signature>) interactive=<b> auth=<b>", after a first line
// "ready". With "hold" it answers as polkit would after asking the user: each call is accepted
// only when a line "answer" arrives on its input.
// Inhibit is printed as "Inhibit what=W who=N why=Y mode=M" and answered with a descriptor;
// when the caller closes it, "released W" is printed. The input lines "sleep" and "resume" emit
// PrepareForSleep(true) and PrepareForSleep(false).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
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
        if (message.interface() != "org.freedesktop.login1.Manager")
            return false;
        if (message.member() == "Inhibit")
            return Inhibit(message, connection);
        if (message.member() != "PowerOff")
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
    // The lock is the write end of a pipe; the read end tells when the caller closes it.
    bool Inhibit(const QDBusMessage& message, const QDBusConnection& connection) {
        const QList<QVariant> args = message.arguments();
        if (message.signature() != "ssss") {
            std::printf("Inhibit with signature %s\n", qPrintable(message.signature()));
            std::fflush(stdout);
            return false;
        }
        std::printf("Inhibit what=%s who=%s why=%s mode=%s\n", qPrintable(args[0].toString()),
                    qPrintable(args[1].toString()), qPrintable(args[2].toString()),
                    qPrintable(args[3].toString()));
        std::fflush(stdout);
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        const std::string what = args[0].toString().toStdString();
        auto* released = new QSocketNotifier(ends[0], QSocketNotifier::Read);
        QObject::connect(released, &QSocketNotifier::activated, [released, what, end = ends[0]] {
            char byte;
            if (read(end, &byte, 1) > 0)
                return;
            std::printf("released %s\n", what.c_str());
            std::fflush(stdout);
            released->deleteLater();
            close(end);
        });
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        close(ends[1]); // the reply carries a copy
        return true;
    }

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
            if (line == "sleep" || line == "resume") {
                QDBusMessage signal = QDBusMessage::createSignal(
                    "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
                signal << (line == "sleep");
                bus.send(signal);
            } else {
                manager.Release(bus);
            }
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
