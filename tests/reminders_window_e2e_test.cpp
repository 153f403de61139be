// SPDX-License-Identifier: GPL-3.0-or-later
// The real program while the window of the day's reminders that opens after the start is left
// open: the gong, the alarm, a reminder with a time and the countdown still sound and show their
// notices at their time. Its wall clock is moved to just before each; its sound is recorded and
// its notices go to a stand-in notification server on a private bus.
#include "tests/remote_play.h"
#include "tests/shifted_wall_clock.h"

#include <gtest/gtest.h>
#include <string>

#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace {

using namespace remote_play;

constexpr int kGongHertz = 500, kAlarmHertz = 700, kReminderHertz = 900, kTimerHertz = 1100;
constexpr QPoint kSet(81, 64); // the clock buttons' "SET"

class RemindersWindowOpen : public RemotePlay {
protected:
    void BeforeRecording() override {
        ASSERT_TRUE(desktop.StartSessionBus());
        ASSERT_TRUE(StartStandIn(server, FAKE_NOTIFICATION_SERVER, desktop.SessionBus(), "plain"));

        for (const auto& [name, hertz] : {std::pair{"gong.wav", kGongHertz},
                                          {"alarm.wav", kAlarmHertz},
                                          {"reminder.wav", kReminderHertz},
                                          {"timer.wav", kTimerHertz}})
            Tone(name, hertz, 1);
        const auto wave = [&](const char* key, const char* file) {
            return std::string(key) + "=On," + Path(file).string() + "\r\n";
        };
        // The start's run comes about 12 seconds after the start: the alarm is armed and the
        // countdown started before its window takes the keyboard and the mouse.
        Text("clock.ini", "[Common]\r\nAlarm=10,30\r\nTimer=0,1\r\n[System]\r\nUseEvents=True\r\n"
                          "EventDelay=4\r\n[Wave Files]\r\n" +
                              wave("GongWave", "gong.wav") + wave("AlarmWave", "alarm.wav") +
                              wave("TimerWave", "timer.wav"));
        Text("events.txt", "daily|||Drink some water\ndaily|10:35|" +
                               Path("reminder.wav").string() + "|Stretch\n");
        wallClock.Set(9, 50, 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        wallClock.AddTo(environment);
        chronella.setProcessEnvironment(environment);
    }
    void TearDown() override {
        RemotePlay::TearDown();
        server.kill();
        server.waitForFinished();
    }

    int ReminderWindows() const {
        return RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Chronella Reminders$"})
            .split('\n', Qt::SkipEmptyParts)
            .size();
    }
    // Whether a notice with this summary comes within `seconds`.
    bool Notified(const QString& summary, int seconds) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < seconds * 1000) {
            if (!server.canReadLine() && !server.waitForReadyRead(100))
                continue;
            const QString line = QString::fromUtf8(server.readLine());
            if (line.contains(" summary=" + summary + " body="))
                return true;
        }
        return false;
    }
    // The wall clock set to three seconds before the minute: its tone is heard (the first sound
    // also loads the media framework) and its notice (if it has one) shown within seconds.
    void ExpectOnTime(int hour, int minute, int hertz, const QString& summary = {}) {
        SCOPED_TRACE(QString("%1:%2").arg(hour).arg(minute, 2, 10, QChar('0')).toStdString());
        const int before = (hour * 60 + minute) * 60 - 3;
        wallClock.Set(before / 3600, before / 60 % 60, before % 60);
        if (!summary.isEmpty()) {
            EXPECT_TRUE(Notified(summary, 6)) << "no notice";
        }
        EXPECT_TRUE(Eventually([&] { return Hears(hertz); }, 10)) << "not heard";
        EXPECT_TRUE(Eventually([&] { return SilentForASecond(); }, 5));
    }

    QProcess server;
    ShiftedWallClock wallClock{Path("faketime")};
};

TEST_F(RemindersWindowOpen, AlertsComeAtTheirTime) {
    Mouse(kSet, {"click", "1"}); // arms the alarm
    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Down", "Down", "Down", "Return"})); // Timer
    Mouse(kSet, {"click", "1"}); // starts the countdown of a minute
    QElapsedTimer countdown;
    countdown.start();
    ASSERT_TRUE(Eventually([&] { return ReminderWindows() == 1; }, 30)) << "no window at start";

    ExpectOnTime(10, 0, kGongHertz);
    ExpectOnTime(10, 30, kAlarmHertz, "Alarm 10:30");
    ExpectOnTime(10, 35, kReminderHertz, "Reminder 10:35");
    EXPECT_TRUE(Notified("Countdown 01:00 ended", 65 - int(countdown.elapsed() / 1000)))
        << "the countdown did not end";
    EXPECT_GE(countdown.elapsed(), 59000) << "the countdown ended early";
    EXPECT_TRUE(Eventually([&] { return Hears(kTimerHertz); }, 3)) << "the countdown not heard";
    EXPECT_GE(ReminderWindows(), 1) << "the start's window was closed meanwhile";
}

} // namespace
