// SPDX-License-Identifier: GPL-3.0-or-later
// A dbus-daemon of the test's own, so that nothing a test does reaches the desktop's buses.
#pragma once

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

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

// Starts a stand-in for a D-Bus service, `program ADDRESS [ARGUMENT]`, in `service`: a program
// that prints "ready" once it has its name on the bus at ADDRESS.
inline ::testing::AssertionResult StartStandIn(QProcess& service, const char* program,
                                               const QString& address,
                                               const char* argument = nullptr) {
    service.start(program, argument ? QStringList{address, argument} : QStringList{address});
    if (!service.waitForReadyRead(10000))
        return ::testing::AssertionFailure() << program << " did not start";
    const QByteArray first = service.readLine().trimmed();
    if (first != "ready")
        return ::testing::AssertionFailure() << program << " said " << first.toStdString();
    return ::testing::AssertionSuccess();
}

// A test of a client of a D-Bus service: each test has its own bus and a stand-in for the service,
// a program that prints "ready" once it has its name and then a line for each call it takes.
// Nothing reaches the desktop's buses: the system bus, should anything fall back to it, is none.
class BusServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        static int argc = 1;
        static char name[] = "bus_service_test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() { delete QCoreApplication::instance(); }

    void SetUp() override {
        address = bus.Start().toStdString();
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
    }
    void TearDown() override {
        service.kill();
        service.waitForFinished();
        bus.Stop();
    }

    void StartService(const char* program, const char* argument) {
        ASSERT_TRUE(StartStandIn(service, program, QString::fromStdString(address), argument));
    }
    // Runs the event loop until `done` holds, for ten seconds at most.
    static bool RunEventsUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
        return done();
    }

    PrivateBus bus;
    QProcess service; // the stand-in
    std::string address;
};
