#include "platform/system_shutdown.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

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
        bus.start("dbus-daemon",
                  {"--session", "--nofork", "--print-address",
                   "--address=unix:tmpdir=" +
                       QString::fromStdString(std::filesystem::temp_directory_path().string())});
        ASSERT_TRUE(bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        address = bus.readLine().trimmed().toStdString();
        ASSERT_TRUE(address.starts_with("unix:")) << address;
    }
    void TearDown() override {
        for (QProcess* process : {&fake, &bus}) {
            process->kill();
            process->waitForFinished();
        }
    }

    void StartFake(const char* mode) {
        fake.start(FAKE_LOGIND, {QString::fromStdString(address), mode});
        ASSERT_TRUE(fake.waitForReadyRead(10000)) << "fake logind did not start";
        ASSERT_EQ(fake.readLine().trimmed(), "ready");
    }
    QString NextCall() {
        if (!fake.canReadLine())
            fake.waitForReadyRead(5000);
        return QString::fromUtf8(fake.readLine().trimmed());
    }

    static QCoreApplication* app;
    QProcess bus;
    QProcess fake;
    std::string address;
};

QCoreApplication* LogindShutdownTest::app = nullptr;

TEST_F(LogindShutdownTest, InteractivePowerOffReachesLogindAndReportsItsAnswer) {
    for (const auto& [mode, accepted] : {std::pair{"accept", true}, {"refuse", false}}) {
        StartFake(mode);
        EXPECT_EQ(OpenLogindShutdown(address)->RequestPowerOff(), accepted) << mode;
        EXPECT_EQ(NextCall(), "PowerOff(b) interactive=true auth=true") << mode;
        fake.kill();
        fake.waitForFinished();
    }
}

TEST_F(LogindShutdownTest, NoLogindOrNoBusIsARefusal) {
    EXPECT_FALSE(OpenLogindShutdown(address)->RequestPowerOff());
    EXPECT_FALSE(OpenLogindShutdown("unix:path=/nonexistent/bus")->RequestPowerOff());
    EXPECT_FALSE(OpenLogindShutdown("")->RequestPowerOff());
}

} // namespace
