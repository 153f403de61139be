// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a headless Wayland compositor with XWayland: through X where both are
// there, on Wayland alone saying once what the compositor keeps to itself.
#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Starts weston without a screen in a private runtime folder, then runs the real clock against it
// and reads what the clock prints on standard error. SetUp also stores a window place and the
// stay-on-top setting, the two things that draw these messages under Wayland. One test gives the
// clock the Wayland socket alone and expects each message once; the other adds the XWayland
// display and expects an X window and neither message. Everything is awaited by polling, as the
// processes start in their own time.
constexpr char StoredPlace[] = "chronella: under Wayland the compositor places the window";
constexpr char OnTop[] = "chronella: under Wayland the compositor decides what stays on top";

// Sleeps 100 ms between tries, 200 of them by default, and tries once more at the end. Time spent
// in the condition comes on top, so one that itself waits 100 ms can double the limit.
bool Eventually(const std::function<bool()>& condition, int seconds = 20) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

class OnWayland : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, but TearDown still runs
    // and may find processes that were never started.
    void SetUp() override {
        if (QStandardPaths::findExecutable("weston").isEmpty())
            GTEST_SKIP() << "needs weston";
        ASSERT_TRUE(runtime.isValid() && folder.isValid());
        // The runtime folder has to belong to the user alone, mode 0700, as the XDG base directory
        // rules ask.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        compositor.setProcessEnvironment(environment);
        // Puts both output streams into one, so the XWayland line is found whichever stream it is
        // written to.
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.start("weston", {"--backend=headless-backend.so", "--xwayland",
                                    "--socket=chronella-test", "--idle-time=0"});
        ASSERT_TRUE(compositor.waitForStarted());
        ASSERT_TRUE(Eventually([&] { return QFile::exists(runtime.filePath("chronella-test")); }))
            << "the compositor did not start";
        // XWayland is started on the first X client of the display it announces.
        Eventually(
            [&] {
                compositor.waitForReadyRead(100);
                log += compositor.readAll();
                return log.contains("xserver listening on display");
            },
            5);
        const QRegularExpressionMatch display =
            QRegularExpression("xserver listening on display (:\\d+)").match(log);
        if (display.hasMatch())
            xDisplay = display.captured(1);

        // A stored place and staying on top.
        QFile settings(folder.filePath("clock.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The file is closed when SetUp returns, which is before a test starts the clock and the
        // clock reads it.
        settings.write("[Environment]\r\nCoordinates=100,100\r\n[System]\r\nStayOnTop=True\r\n");
    }
    void TearDown() override {
        // The clock goes first, so that it never sees its compositor vanish. The compositor is
        // asked to end and gets ten seconds before it is killed.
        clock.kill();
        clock.waitForFinished();
        compositor.terminate();
        if (!compositor.waitForFinished(10000))
            compositor.kill();
    }

    void StartClock(bool withX) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        // Without this the clock would inherit the display of the session running the tests.
        // WAYLAND_DISPLAY is set in both cases, so with X the clock has a real choice.
        environment.remove("DISPLAY");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("WAYLAND_DISPLAY", "chronella-test");
        environment.insert("XDG_SESSION_TYPE", "wayland"); // where Qt would choose Wayland
        if (withX)
            environment.insert("DISPLAY", xDisplay);
        clock.setProcessEnvironment(environment);
        clock.setWorkingDirectory(folder.path());
        // waitForReadyRead watches the current read channel, so Errors would otherwise wait on
        // standard output.
        clock.setReadChannel(QProcess::StandardError);
        clock.start(CHRONELLA_EXE, {});
        ASSERT_TRUE(clock.waitForStarted());
    }
    QString Errors() {
        clock.waitForReadyRead(100); // QProcess reads its pipe only while waiting
        // Adds to what came before, so counting in the result covers the clock's whole run.
        errors += QString::fromLocal8Bit(clock.readAllStandardError());
        return errors;
    }
    QString OnX(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", xDisplay);
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        // A tool that fails or takes too long gives an empty or partial answer, which callers
        // handle by asking again or by failing their check.
        tool.waitForFinished(15000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    // The folders are declared before the processes and so are removed after them, when nothing
    // uses them any more.
    QTemporaryDir runtime;
    QTemporaryDir folder;
    QProcess compositor;
    QProcess clock;
    QByteArray log;
    QString xDisplay;
    QString errors;
};

TEST_F(OnWayland, AloneTheClockSaysOnceWhatTheCompositorKeeps) {
    StartClock(false);
    EXPECT_TRUE(Eventually([&] {
        return Errors().contains(StoredPlace) && Errors().contains(OnTop);
    })) << Errors().toStdString();
    QThread::msleep(2000); // ticks go by, and nothing is said again
    EXPECT_EQ(Errors().count(StoredPlace), 1) << errors.toStdString();
    EXPECT_EQ(Errors().count(OnTop), 1) << errors.toStdString();
    EXPECT_EQ(clock.state(), QProcess::Running) << errors.toStdString();
}

TEST_F(OnWayland, WithXWaylandTheClockGoesThroughX) {
    if (xDisplay.isEmpty())
        GTEST_SKIP() << "the compositor runs no XWayland here:\n" << log.toStdString();
    StartClock(true);
    QString window;
    EXPECT_TRUE(Eventually([&] {
        // The search may print several ids, one to a line; the first is taken. The anchors keep
        // out longer titles that merely contain the name.
        window = OnX({"search", "--onlyvisible", "--name", "^Chronella$"}).section('\n', 0, 0);
        return !window.isEmpty();
    })) << "no window on XWayland: "
        << Errors().toStdString();
    // Without an id the geometry check would only repeat the failure above.
    if (!window.isEmpty()) {
        EXPECT_TRUE(OnX({"getwindowgeometry", window}).contains("Geometry: 160x75"));
    }
    // The stored place and stay-on-top are set here too, so silence shows that the clock went
    // through X.
    EXPECT_FALSE(Errors().contains("under Wayland")) << errors.toStdString();
}

} // namespace
