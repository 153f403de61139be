// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a private session bus with a stand-in notification server, its wall
// clock shifted to just before a reminder's time.
#include "tests/running_clock.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace {

constexpr int kStartSecondsBeforeTen = 25; // the program starts at 09:59:35

class NoticesE2eTest : public RunningClock {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(desktop.StartSessionBus());
        ASSERT_TRUE(StartStandIn(server, FAKE_NOTIFICATION_SERVER, desktop.SessionBus(), "markup"));

        Write("clock.ini", "[System]\r\nUseEvents=True\r\nEventDelay=0\r\n");
        Write("events.txt", "daily|10:00||Team <b>meeting</b>\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", FAKETIME_LIBRARY);
        environment.insert("FAKETIME", "@2026-12-15 09:59:35");
        // Only the wall clock moves; the timers keep to the real monotonic clock.
        environment.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
        chronella.setProcessEnvironment(environment);
        sinceStart.start();
    }
    void TearDown() override {
        RunningClock::TearDown();
        server.kill();
        server.waitForFinished();
    }
    void Write(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The server's next line, within `seconds`.
    QString NextNotify(int seconds) {
        QElapsedTimer waited;
        waited.start();
        while (!server.canReadLine() && waited.elapsed() < seconds * 1000)
            server.waitForReadyRead(100);
        return QString::fromUtf8(server.readLine().trimmed());
    }
    QStringList ReminderWindows() const {
        const QString found =
            RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Chronella Reminders$"});
        return found.isEmpty() ? QStringList() : found.split('\n');
    }

    QProcess server;
    QElapsedTimer sinceStart;
};

// Nothing is due at start. The 10:00 reminder is a notice in its minute, its markup shown as
// text, and shows in a window.
TEST_F(NoticesE2eTest, AReminderIsANoticeAtItsTime) {
    const QString notice = NextNotify(60);
    // The tick runs just after each second begins, by the program's own shifted clock: the
    // margin is for how that clock and the test's timer were started, not for an early notice.
    EXPECT_GE(sinceStart.elapsed(), kStartSecondsBeforeTen * 1000 - 200) << "shown before its time";
    EXPECT_EQ(notice, "Notify app=Chronella replaces=0 icon=chronella summary=Reminder 10:00 "
                      "body=Team &lt;b&gt;meeting&lt;/b&gt; actions=default,Show the clock "
                      "urgency=1 timeout=0");
    EXPECT_TRUE(Eventually([this] { return ReminderWindows().size() == 1; }, 20))
        << "no window at 10:00";
    EXPECT_EQ(NextNotify(3), "") << "one notice only";
}

} // namespace
