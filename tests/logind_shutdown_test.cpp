// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_shutdown.h"
#include "tests/private_bus.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

namespace {

// Each test runs its own dbus-daemon and talks to it alone; the system bus is never used.
class LogindShutdownTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Should anything fall back to the system bus, it finds none.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        static int argc = 1;
        static char name[] = "logind_shutdown_test";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }

    void SetUp() override {
        address = bus.Start().toStdString();
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
    }
    void TearDown() override {
        fake.kill();
        fake.waitForFinished();
        bus.Stop();
    }

    void StartFake(const char* mode) {
        fake.start(FAKE_LOGIND, {QString::fromStdString(address), mode});
        ASSERT_TRUE(fake.waitForReadyRead(10000)) << "fake logind did not start";
        ASSERT_EQ(fake.readLine().trimmed(), "ready");
    }
    // True once the fake has printed a call not read yet; waits a little for it.
    bool CallPrinted() {
        return fake.canReadLine() || (fake.waitForReadyRead(10) && fake.canReadLine());
    }
    // Runs the event loop until `done` holds, for ten seconds at most.
    static bool RunEventsUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
        return done();
    }
    QString NextCall() {
        if (!fake.canReadLine())
            fake.waitForReadyRead(5000);
        return QString::fromUtf8(fake.readLine().trimmed());
    }

    static QCoreApplication* app;
    PrivateBus bus;
    QProcess fake;
    std::string address;
};

QCoreApplication* LogindShutdownTest::app = nullptr;

TEST_F(LogindShutdownTest, InteractivePowerOffReachesLogindAndItsAnswerEndsTheRequest) {
    for (const char* mode : {"accept", "refuse"}) {
        StartFake(mode);
        auto shutdown = OpenLogindShutdown(address);
        EXPECT_TRUE(shutdown->RequestPowerOff()) << mode;
        EXPECT_EQ(NextCall(), "PowerOff(b) interactive=true auth=true") << mode;
        // Once the answer is in, the next request goes out.
        EXPECT_TRUE(RunEventsUntil([&] {
            shutdown->RequestPowerOff();
            return CallPrinted();
        })) << mode;
        EXPECT_EQ(NextCall(), "PowerOff(b) interactive=true auth=true") << mode;
        fake.kill();
        fake.waitForFinished();
    }
}

// While polkit asks, logind holds its answer: the request has returned, the event loop runs, and
// a second request is not sent on top of the first.
TEST_F(LogindShutdownTest, RequestReturnsWhileLogindHoldsItsAnswer) {
    StartFake("hold");
    auto shutdown = OpenLogindShutdown(address);
    EXPECT_TRUE(shutdown->RequestPowerOff());
    EXPECT_EQ(NextCall(), "PowerOff(b) interactive=true auth=true");

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    EXPECT_TRUE(RunEventsUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(shutdown->RequestPowerOff());

    fake.write("answer\n");
    EXPECT_TRUE(RunEventsUntil([&] {
        shutdown->RequestPowerOff();
        return CallPrinted();
    }));
    EXPECT_EQ(NextCall(), "PowerOff(b) interactive=true auth=true");
    fake.kill();
    fake.waitForFinished();
    EXPECT_EQ(fake.readAll(), "") << "a request was sent while another waited";
}

TEST_F(LogindShutdownTest, NoBusIsARefusalAndNoLogindNoHang) {
    EXPECT_FALSE(OpenLogindShutdown("unix:path=/nonexistent/bus")->RequestPowerOff());
    EXPECT_FALSE(OpenLogindShutdown("")->RequestPowerOff());
    // Sent, but nobody answers for logind; the request is dropped with the object.
    EXPECT_TRUE(OpenLogindShutdown(address)->RequestPowerOff());
}

} // namespace
