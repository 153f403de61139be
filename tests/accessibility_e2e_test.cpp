// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a screen reader meets it: an accessibility bus on a private session bus,
// read and driven through AT-SPI. The window's drawn parts are there with their names and
// places, the buttons press, the slider moves the mixer, the face follows the time, the keyboard
// reaches every part, and the alarm is said as an alert.
#include "tests/running_clock.h"
#include "tests/shifted_wall_clock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

class AccessibleClock : public RunningClock {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(desktop.StartSessionBus()); // the clock's and the tools'
        // As a desktop starts it with a screen reader on; left off the X display, so that it
        // names its bus to nothing beyond this session bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        launcher.setProcessEnvironment(environment);
        launcher.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately", "--a11y=1"});
        ASSERT_TRUE(launcher.waitForStarted()) << "no at-spi-bus-launcher";
        // Asked for before the launcher has its name, the bus would start another one.
        ASSERT_TRUE(Eventually([&] {
            return RunTool("gdbus", {"call", "--session", "--dest", "org.freedesktop.DBus",
                                     "--object-path", "/org/freedesktop/DBus", "--method",
                                     "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus"}) ==
                   "(true,)";
        })) << "the accessibility bus did not start";
        a11yAddress =
            RunTool("gdbus", {"call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                              "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"})
                .section('\'', 1, 1);
        ASSERT_TRUE(a11yAddress.startsWith("unix:")) << a11yAddress.toStdString();
        Prepare();
    }
    void SetUp() override {
        RunningClock::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The clock joins the accessibility bus as its event loop gets to it.
        ASSERT_TRUE(Eventually([&] { return Tree().size() > 1; }, 15))
            << Client({"tree"}).toStdString();
    }
    void TearDown() override {
        RunningClock::TearDown();
        launcher.terminate();
        launcher.waitForFinished();
    }
    // What a test adds before the clock starts.
    virtual void Prepare() {}

    // The client's answer, for the test's accessibility bus.
    QString Client(const QStringList& args) const {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("AT_SPI_BUS_ADDRESS", a11yAddress);
        client.setProcessEnvironment(environment);
        client.start("/usr/bin/python3", QStringList{ATSPI_CLIENT} + args);
        client.waitForFinished(30000);
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed() +
               QString::fromUtf8(client.readAllStandardError()).trimmed();
    }
    // The window's parts as the client lists them: role, name, place, states.
    QStringList Tree() const { return Client({"tree"}).split('\n'); }
    // The name of the first part in this role.
    QString NameOf(const QString& role) const {
        for (const QString& part : Tree())
            if (part.section('|', 0, 0) == role)
                return part.section('|', 1, 1);
        return {};
    }
    // Where a part lies on the screen, as "x,y,width,height" from the window's corner.
    QString Place(int x, int y, int width, int height) const {
        const QPoint at = Position() + QPoint(x, y);
        return QString("%1,%2,%3,%4").arg(at.x()).arg(at.y()).arg(width).arg(height);
    }
    bool AlarmSymbolShown() const { return Grab().pixel(95, 5) == qRgb(0, 0, 0); }

    QProcess launcher;
    QString a11yAddress;
};

TEST_F(AccessibleClock, TheWindowsPartsAreNamedWhereTheyAreDrawn) {
    const QStringList tree = Tree();
    ASSERT_EQ(tree.size(), 8) << tree.join('\n').toStdString();
    const QRegularExpression faceName("^label\\|\\d\\d:\\d\\d, [A-Z][a-z]+day \\d{1,2} [A-Z][a-z]+ "
                                      "\\d{4}\\|" +
                                      Place(0, 0, 160, 33) + "\\|.*read only");
    EXPECT_TRUE(faceName.match(tree[0]).hasMatch()) << tree[0].toStdString();
    EXPECT_TRUE(tree[1].startsWith("label|Alarm 00:00, off|" + Place(5, 32, 155, 23)))
        << tree[1].toStdString();
    const char* buttons[] = {"Down", "Up", "Select", "Set"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(tree[2 + i].startsWith(QString("push button|") + buttons[i] + "|"))
            << tree[2 + i].toStdString();
    EXPECT_TRUE(tree[5].startsWith("push button|Set|" + Place(65, 58, 31, 13)))
        << tree[5].toStdString();
    EXPECT_TRUE(tree[6].startsWith("slider|Volume")) << tree[6].toStdString();
    EXPECT_TRUE(tree[7].startsWith("alert||")) << tree[7].toStdString();
    EXPECT_FALSE(tree[7].contains("showing")) << tree[7].toStdString();
}

TEST_F(AccessibleClock, PressingSetArmsTheAlarm) {
    ASSERT_FALSE(AlarmSymbolShown());
    EXPECT_EQ(Client({"press", "Set"}).toStdString(), "");
    EXPECT_TRUE(Eventually([&] { return AlarmSymbolShown(); })) << "no alarm symbol";
    EXPECT_TRUE(Eventually([&] { return Tree().value(1).contains("|Alarm 00:00, armed|"); }));
}

// A private sound server with one sink, whose "Master" the volume bar shows.
class AccessibleClockWithSound : public AccessibleClock {
protected:
    void Prepare() override {
        ASSERT_TRUE(desktop.StartSoundServer());
        desktop.Sound().Pactl("set-sink-volume chronella 32768");
    }
};

// The slider sets the mixer line as a drag does, and follows a change made elsewhere; the arrow
// keys move it while it has the focus.
TEST_F(AccessibleClockWithSound, TheSliderIsTheMixerLine) {
    EXPECT_EQ(Client({"value", "Volume, MASTER"}).toStdString(), "50");
    EXPECT_EQ(Client({"set", "Volume, MASTER", "30"}).toStdString(), "");
    EXPECT_TRUE(Eventually([&] {
        return std::abs(desktop.Sound().SinkVolume() - 30 * 65535 / 100) < 700;
    })) << desktop.Sound().SinkVolume();
    desktop.Sound().Pactl("set-sink-volume chronella 52429"); // 80 %
    EXPECT_TRUE(Eventually([&] { return Client({"value", "Volume, MASTER"}) == "80"; }));
    RunTool("xdotool", {"windowfocus", "--sync", window, "key", "--delay", "100", "shift+Tab",
                        "Left", "Left"});
    EXPECT_TRUE(Eventually([&] { return Client({"value", "Volume, MASTER"}) == "76"; }));
    EXPECT_TRUE(Eventually([&] {
        return std::abs(desktop.Sound().SinkVolume() - 76 * 65535 / 100) < 700;
    })) << desktop.Sound().SinkVolume();
}

// Tab and Shift+Tab go round the bar's buttons and the volume bar, marked under the part that
// has the focus; Space presses.
TEST_F(AccessibleClockWithSound, TheKeyboardReachesEveryPart) {
    RunTool("xdotool", {"windowfocus", "--sync", window});
    const auto focused = [&] {
        for (const QString& part : Tree())
            if (part.section('|', 3).split(',').contains("focused"))
                return part.section('|', 1, 1);
        return QString();
    };
    // The dotted mark in the row under the bar, under the button's second column.
    const auto marked = [&](int x) { return Grab().pixel(x, 71) != qRgb(0xC0, 0xC0, 0xC0); };
    const struct {
        const char* Keys;
        const char* Focused;
        int MarkedAt;
    } steps[] = {{"Tab", "Down", 2}, {"Tab Tab Tab", "Set", 66},  {"Tab", "Volume", 99},
                 {"Tab", "Down", 2}, {"shift+Tab", "Volume", 99}, {"shift+Tab", "Set", 66}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Keys);
        RunTool("xdotool", QStringList{"key", "--delay", "100"} + QString(step.Keys).split(' '));
        EXPECT_TRUE(Eventually([&] { return focused().startsWith(step.Focused); }))
            << focused().toStdString();
        EXPECT_TRUE(Eventually([&] { return marked(step.MarkedAt); }));
    }
    EXPECT_FALSE(marked(2)) << "one mark at a time";
    RunTool("xdotool", {"key", "space"});
    EXPECT_TRUE(Eventually([&] { return AlarmSymbolShown(); })) << "Space did not press Set";
}

// The clock's wall clock set by the test, through a shifted clock library: 07:00 at the start,
// with the alarm at 07:30.
class AccessibleClockAtATime : public AccessibleClock {
protected:
    void Prepare() override {
        std::ofstream(dir.filePath("clock.ini").toStdString()) << "[Common]\r\nAlarm=7,30\r\n";
        SetClock(7, 0, 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        wallClock.AddTo(environment);
        chronella.setProcessEnvironment(environment);
    }
    void SetClock(int hour, int minute, int second) { wallClock.Set(hour, minute, second); }

    ShiftedWallClock wallClock{dir.filePath("faketime").toStdString()};
};

TEST_F(AccessibleClockAtATime, TheFaceFollowsTheTime) {
    EXPECT_TRUE(NameOf("label").startsWith("07:00, ")) << NameOf("label").toStdString();
    SetClock(16, 42, 0);
    EXPECT_TRUE(Eventually([&] { return NameOf("label").startsWith("16:42, "); }))
        << NameOf("label").toStdString();
}

TEST_F(AccessibleClockAtATime, TheAlarmIsSaidAsAnAlert) {
    QProcess listener;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AT_SPI_BUS_ADDRESS", a11yAddress);
    listener.setProcessEnvironment(environment);
    listener.start("/usr/bin/python3", {ATSPI_CLIENT, "listen", "25"});
    ASSERT_TRUE(listener.waitForReadyRead(15000));
    ASSERT_EQ(listener.readLine().trimmed().toStdString(), "listening");
    ASSERT_EQ(Client({"press", "Set"}).toStdString(), "");
    ASSERT_TRUE(Eventually([&] { return AlarmSymbolShown(); }));
    SetClock(7, 29, 57);
    ASSERT_TRUE(listener.waitForFinished(40000));
    EXPECT_EQ(listener.readAllStandardOutput().trimmed().toStdString(), "alert|Alarm 07:30");
}

} // namespace
