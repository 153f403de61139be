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
class LogindShutdownTest : public BusServiceTest {
protected:
    void StartFake(const char* mode) { StartService(FAKE_LOGIND, mode); }
    // True once the fake has printed a call not read yet; waits a little for it.
    bool CallPrinted() {
        return service.canReadLine() || (service.waitForReadyRead(10) && service.canReadLine());
    }
    QString NextCall() {
        if (!service.canReadLine())
            service.waitForReadyRead(5000);
        return QString::fromUtf8(service.readLine().trimmed());
    }
};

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
        service.kill();
        service.waitForFinished();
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

    service.write("answer\n");
    EXPECT_TRUE(RunEventsUntil([&] {
        shutdown->RequestPowerOff();
        return CallPrinted();
    }));
    EXPECT_EQ(NextCall(), "PowerOff(b) interactive=true auth=true");
    service.kill();
    service.waitForFinished();
    EXPECT_EQ(service.readAll(), "") << "a request was sent while another waited";
}

TEST_F(LogindShutdownTest, NoBusIsARefusalAndNoLogindNoHang) {
    EXPECT_FALSE(OpenLogindShutdown("unix:path=/nonexistent/bus")->RequestPowerOff());
    EXPECT_FALSE(OpenLogindShutdown("")->RequestPowerOff());
    // Sent, but nobody answers for logind; the request is dropped with the object.
    EXPECT_TRUE(OpenLogindShutdown(address)->RequestPowerOff());
}

} // namespace
