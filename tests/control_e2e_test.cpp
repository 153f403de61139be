// The real program: `--send` to a running clock and to none.
#include <filesystem>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

struct TSent {
    int Status;
    std::string Error;
};

class ControlProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
    }

    TSent Send(const QString& macro) {
        QProcess send;
        send.setProcessEnvironment(environment_);
        send.start(CHRONELLA_EXE, {"--send", macro});
        EXPECT_TRUE(send.waitForFinished(60000));
        return {send.exitCode(), send.readAllStandardError().toStdString()};
    }

    QTemporaryDir runtime_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(ControlProgram, SendReachesTheRunningClock) {
    const TSent none = Send("mmd /music/a.mp3");
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(none.Error, "no Chronella is running\n");

    QProcess clock;
    clock.setProcessEnvironment(environment_);
    clock.setWorkingDirectory(runtime_.path());
    clock.start(CHRONELLA_EXE, {});
    ASSERT_TRUE(clock.waitForStarted());
    const std::filesystem::path socket = runtime_.filePath("chronella/control").toStdString();
    while (!std::filesystem::exists(socket) && clock.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(std::filesystem::exists(socket)) << clock.readAllStandardError().toStdString();

    const TSent sent = Send("mmd /music/a.mp3");
    EXPECT_EQ(sent.Status, 0);
    EXPECT_EQ(sent.Error, "");

    clock.terminate();
    ASSERT_TRUE(clock.waitForFinished(60000));
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_EQ(Send("mmd /music/a.mp3").Status, 2);
}

} // namespace
