// SPDX-License-Identifier: GPL-3.0-or-later
// A dbus-daemon of the test's own, so that nothing a test does reaches the desktop's buses.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() { Stop(); }

    // Starts the daemon with its socket in `folder`. Returns the bus's address, or an empty
    // string when the daemon did not start.
    QString Start(const QString& folder = QDir::tempPath()) {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address",
                                      "--address=unix:tmpdir=" + folder});
        if (!daemon_.waitForReadyRead(10000))
            return {};
        const QString address = QString::fromLatin1(daemon_.readLine().trimmed());
        return address.startsWith("unix:") ? address : QString();
    }
    void Stop() {
        daemon_.kill();
        daemon_.waitForFinished();
    }

private:
    QProcess daemon_;
};
