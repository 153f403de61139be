// SPDX-License-Identifier: GPL-3.0-or-later
// The inhibitor locks and the sleep signals against a stand-in logind on a bus of the test's own;
// the stand-in says when a lock's descriptor is closed.
#include "platform/system_sleep.h"
#include "tests/private_bus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

const std::string kSleepLock = "Inhibit what=sleep who=Chronella why=Sets the wake-up time for "
                               "the alarm and the countdown mode=delay";
const std::string kIdleLock =
    "Inhibit what=idle who=Chronella why=An alarm or the countdown is sounding mode=block";

class LogindSleepTest : public BusServiceTest {
protected:
    void SetUp() override {
        BusServiceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartService(FAKE_LOGIND, "accept"));
    }
    std::unique_ptr<SystemSleep> Open() {
        return OpenLogindSleep({[this] { events.push_back("before sleep"); },
                                [this] { events.push_back("after resume"); }},
                               address);
    }
    // The stand-in's next line, the event loop running meanwhile; empty after ten seconds.
    std::string NextLine() {
        RunEventsUntil([this] {
            service.waitForReadyRead(10);
            return service.canReadLine();
        });
        return service.readLine().trimmed().toStdString();
    }
    bool LinePrintedWithin(int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (!service.canReadLine() && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents();
            service.waitForReadyRead(10);
        }
        return service.canReadLine();
    }
    void Tell(const char* line) {
        service.write(line);
        service.waitForBytesWritten();
    }

    std::vector<std::string> events;
};

// The delay lock is taken at start, let go once the program is ready for the suspend, taken
// again at the resume, and let go when the program ends.
TEST_F(LogindSleepTest, TheSleepLockIsHeldBetweenSuspends) {
    auto sleep = Open();
    EXPECT_EQ(NextLine(), kSleepLock);
    Tell("sleep\n");
    EXPECT_EQ(NextLine(), "released sleep");
    EXPECT_EQ(events, std::vector<std::string>{"before sleep"});
    Tell("resume\n");
    EXPECT_EQ(NextLine(), kSleepLock);
    EXPECT_EQ(events, (std::vector<std::string>{"before sleep", "after resume"}));
    sleep.reset();
    EXPECT_EQ(NextLine(), "released sleep");
}

// The idle lock is held while asked for, once however often it is asked; one let go before
// logind's answer came is closed as the answer arrives.
TEST_F(LogindSleepTest, TheIdleLockFollowsTheSound) {
    auto sleep = Open();
    EXPECT_EQ(NextLine(), kSleepLock);
    sleep->KeepAwake(true);
    sleep->KeepAwake(true);
    EXPECT_EQ(NextLine(), kIdleLock);
    EXPECT_FALSE(LinePrintedWithin(300)) << "a second lock, or the lock let go";
    sleep->KeepAwake(false);
    EXPECT_EQ(NextLine(), "released idle");

    sleep->KeepAwake(true);
    sleep->KeepAwake(false);
    EXPECT_EQ(NextLine(), kIdleLock);
    EXPECT_EQ(NextLine(), "released idle");
}

// No bus at the address: the clock goes on without a word.
TEST(LogindSleepWithoutABus, DoesNothingAndSaysNothing) {
    static int argc = 1;
    static char name[] = "logind_sleep_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    ::testing::internal::CaptureStderr();
    auto sleep = OpenLogindSleep({}, "unix:path=/nonexistent");
    sleep->KeepAwake(true);
    sleep->KeepAwake(false);
    QCoreApplication::processEvents();
    sleep.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
