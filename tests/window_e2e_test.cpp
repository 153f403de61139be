// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server: the window's size, and the time and date on its face.
#include "tests/face_reader.h"
#include "tests/running_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

namespace {

struct Moment {
    int SecondOfDay, Day, Month;
};

Moment LocalNow() {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, local.tm_mday,
            local.tm_mon + 1};
}

ReadFace ReadFaceOf(const QImage& image) {
    const QRgb numbers = qRgb(0, 0, 0);
    return ReadFaceDigits([&](int x, int y) { return image.pixel(x, y) == numbers; });
}

// Whether the face shows a time from one second before `since` up to now.
bool FaceShowsTimeSince(const QImage& image, Moment since) {
    const ReadFace face = ReadFaceOf(image);
    if (face.Hour < 0 || face.Minute < 0 || face.Second < 0)
        return false;
    const int shown = face.Hour * 3600 + face.Minute * 60 + face.Second;
    const int sinceThen = (shown - since.SecondOfDay + 86400 + 1) % 86400; // 1 s slack
    return sinceThen <= (LocalNow().SecondOfDay - since.SecondOfDay + 86400) % 86400 + 1;
}

// The face must show a time between the two readings (the tick may lag by one tick).
void ExpectFaceShowsTimeBetween(const QImage& image, Moment before, Moment after) {
    ReadFace face = ReadFaceOf(image);
    ASSERT_GE(face.Hour, 0);
    ASSERT_GE(face.Minute, 0);
    ASSERT_GE(face.Second, 0);
    const int shown = face.Hour * 3600 + face.Minute * 60 + face.Second;
    const int sinceBefore = (shown - before.SecondOfDay + 86400 + 1) % 86400; // 1 s slack
    const int span = (after.SecondOfDay - before.SecondOfDay + 86400) % 86400 + 1;
    EXPECT_LE(sinceBefore, span) << face.Hour << ":" << face.Minute << ":" << face.Second;
    EXPECT_TRUE(face.Day == before.Day || face.Day == after.Day) << face.Day;
    EXPECT_TRUE(face.Month == before.Month || face.Month == after.Month) << face.Month;
}

// The program's environment as a user's session gives it, with its runtime folder: the display
// named by DISPLAY alone, or none at all.
QProcessEnvironment Session(const char* display, const QTemporaryDir& runtime) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    if (display)
        environment.insert("DISPLAY", display);
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    return environment;
}

// A tick of the program as its log tells it (the debug category "chronella.tick").
struct LoggedTick {
    int Hour = -1, Minute = -1, Second = -1; // of the tick's reading of the clock
    bool FaceDrawn = false;
    std::string AtOnce; // what made the tick come at once; empty for a tick at its time
};

std::vector<LoggedTick> LoggedTicks(const QByteArray& said) {
    std::vector<LoggedTick> ticks;
    for (const QByteArray& line : said.split('\n')) {
        const qsizetype at = line.lastIndexOf(", at ");
        LoggedTick tick;
        int millisecond = 0;
        if (!line.startsWith("chronella.tick: ") || at < 0 ||
            std::sscanf(line.constData() + at, ", at %d:%d:%d.%d", &tick.Hour, &tick.Minute,
                        &tick.Second, &millisecond) != 4)
            continue;
        tick.FaceDrawn = line.endsWith(", face drawn");
        if (const qsizetype once = line.indexOf("at once ("); once >= 0)
            tick.AtOnce = line.mid(once + 9, line.indexOf(')', once) - once - 9).toStdString();
        ticks.push_back(tick);
    }
    return ticks;
}

// All the program has printed on standard error so far; its pipe is only read when asked.
QByteArray ErrorOutput(QProcess& program) {
    program.setReadChannel(QProcess::StandardError);
    while (program.waitForReadyRead(100)) {
    }
    return program.readAllStandardError();
}

// The program's environment with the tick's log on.
QProcessEnvironment LoggingTicks() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "chronella.tick.debug=true");
    return environment;
}

// With a display and without one, the picture is written and nothing is said.
TEST(Window, ScreenshotOptionWritesTheFaceAtTheCurrentTime) {
    const char* displays[] = {std::getenv("DISPLAY"), nullptr};
    for (const char* display : displays) {
        SCOPED_TRACE(display ? display : "no display");
        QTemporaryDir dir, runtime;
        const QString file = dir.filePath("face.png");
        QProcess chronella;
        chronella.setWorkingDirectory(dir.path());
        chronella.setProcessEnvironment(Session(display, runtime));
        Moment before = LocalNow();
        chronella.start(CHRONELLA_EXE, {"--screenshot", file});
        ASSERT_TRUE(chronella.waitForFinished(30000));
        Moment after = LocalNow();
        EXPECT_EQ(chronella.exitCode(), 0);
        EXPECT_EQ(chronella.readAllStandardError().toStdString(), "");
        QImage image(file);
        ASSERT_EQ(image.size(), QSize(160, 75));
        ExpectFaceShowsTimeBetween(image, before, after);
    }
}

TEST(Window, WithoutADisplayTheProgramSaysSoAndEnds) {
    const struct {
        const char* Display;
        const char* Said;
    } cases[] = {{":97", "chronella: cannot open the display :97\n"},
                 {nullptr, "chronella: cannot open the display (DISPLAY is not set)\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        QTemporaryDir dir, runtime;
        QProcess chronella;
        chronella.setWorkingDirectory(dir.path());
        chronella.setProcessEnvironment(Session(c.Display, runtime));
        chronella.start(CHRONELLA_EXE, {});
        ASSERT_TRUE(chronella.waitForFinished(30000));
        EXPECT_EQ(chronella.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(chronella.exitCode(), 1);
        EXPECT_EQ(chronella.readAllStandardError().toStdString(), c.Said);
    }
}

TEST_F(RunningClock, ShowsTheTimeOnTheScreen) {
    Moment before = LocalNow();
    QImage image = Grab();
    Moment after = LocalNow();
    ASSERT_EQ(image.size(), QSize(160, 75));
    ExpectFaceShowsTimeBetween(image, before, after);
}

class ClockWithTickLog : public RunningClock {
protected:
    void BeforeStart() override { chronella.setProcessEnvironment(LoggingTicks()); }
};

// An idle clock wakes once a second, at the start of the second: every tick shows a new second,
// one more than the tick before.
TEST_F(ClockWithTickLog, EachSecondIsShownByTheOneTickAtItsStart) {
    QThread::msleep(3000);
    const std::vector<LoggedTick> ticks = LoggedTicks(ErrorOutput(chronella));
    ASSERT_GE(ticks.size(), 4u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ticks[i].FaceDrawn);
        EXPECT_EQ(ticks[i].AtOnce, "");
        if (i > 0) {
            EXPECT_EQ(ticks[i].Second, (ticks[i - 1].Second + 1) % 60);
        }
    }
}

TEST_F(RunningClock, DraggingTheFaceMovesTheWindowAndSavesItsPlace) {
    const QPoint start = Position();
    Mouse({30, 5}, {"mousedown", "1"});
    RunTool("xdotool", {"mousemove_relative", "--", "-100", "50"});
    QThread::msleep(300);
    RunTool("xdotool", {"mouseup", "1"});
    const QPoint moved = start + QPoint(-100, 50);
    EXPECT_TRUE(Eventually([&] { return Position() == moved; }));
    const QByteArray saved =
        QString("Coordinates=%1,%2\r\n").arg(moved.x()).arg(moved.y()).toLatin1();
    EXPECT_TRUE(Eventually([&] { return Settings().contains(saved); }));
}

TEST_F(RunningClock, RightClickOpensTheModeMenu) {
    const int before = VisibleWindows();
    Mouse({30, 5}, {"click", "3"});
    EXPECT_TRUE(Eventually([&] { return VisibleWindows() > before; }, 30)) << "no menu window";
    RunTool("xdotool", {"key", "Escape"});
}

TEST_F(RunningClock, TheSetButtonArmsTheAlarm) {
    const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(Grab().pixel(95, 5), silver);
    Mouse({81, 64}, {"click", "1"}); // "SET" on the button bar
    EXPECT_TRUE(Eventually([&] { return Grab().pixel(95, 5) == qRgb(0, 0, 0); }))
        << "the alarm symbol is drawn";
}

TEST_F(RunningClock, TheOptionsDialogRecoloursTheFace) {
    EXPECT_EQ(Grab().pixel(95, 5), qRgb(0xC0, 0xC0, 0xC0));
    // The window that has the keyboard's focus is the one of this title.
    const auto focused = [&](const QString& title) {
        return Eventually([&] {
            return RunTool("xdotool", {"getwindowfocus", "getwindowname"}) == title;
        });
    };
    Mouse({30, 5}, {"click", "2"});
    ASSERT_TRUE(focused("Chronella Options"));
    RunTool("xdotool", {"key", "space"}); // the first colour: "Background"
    ASSERT_TRUE(focused("Colour"));
    RunTool("xdotool", {"key", "alt+h", "ctrl+a"});
    RunTool("xdotool", {"type", "#ff0000"});
    RunTool("xdotool", {"key", "Return"});
    // Without a window manager the focus goes back to the window under the pointer.
    ASSERT_TRUE(Eventually([&] {
        return RunTool("xdotool", {"getwindowfocus", "getwindowname"}) != "Colour";
    }));
    RunTool("xdotool", {"key", "Return"});
    EXPECT_TRUE(Eventually([&] { return Grab().pixel(95, 5) == qRgb(255, 0, 0); }));
    EXPECT_TRUE(Settings().contains("Background=255\r\n")) << Settings().toStdString();
}

// In the alarm editor on the hour's units: a double click on UP steps the digit twice.
TEST_F(RunningClock, ADoubleClickOnTheBarIsTwoClicks) {
    const QPoint select(41, 64), up(21, 64);
    Mouse(select, {"click", "1"}); // opens the editor on the hour's tens
    Mouse(select, {"click", "1"}); // the hour's units
    Mouse(up, {"click", "--repeat", "2", "--delay", "80", "1"});
    for (int i = 0; i < 3; ++i) // the minutes' digits, then the editor closes and stores
        Mouse(select, {"click", "1"});
    EXPECT_TRUE(Eventually([&] { return Settings().contains("Alarm=2,0\r\n"); }))
        << Settings().toStdString();
}

// A popup takes the release of the press that opened it; afterwards the bar lights up under
// the mouse again.
TEST_F(RunningClock, AfterAPopupTheBarFollowsTheMouseAgain) {
    const QRgb light = qRgb(0xF0, 0xF0, 0xF0); // the raised button's top and left edge
    const QPoint upButtonEdge(18, 64);
    for (const char* button : {"3", "2"}) { // the mode menu; the options' missing library
        SCOPED_TRACE(std::string("button ") + button);
        const int before = VisibleWindows();
        Mouse({30, 5}, {"click", button});
        ASSERT_TRUE(Eventually([&] { return VisibleWindows() > before; }, 30)) << "nothing opened";
        RunTool("xdotool", {"key", "Escape"});
        ASSERT_TRUE(Eventually([&] { return VisibleWindows() == before; }, 30)) << "still open";
        Mouse({30, 5}, {});
        Mouse({25, 64}, {});
        EXPECT_TRUE(Eventually([&] { return Grab().pixel(upButtonEdge) == light; }));
    }
}

TEST_F(RunningClock, TerminationSignalClosesTheWindowCleanly) {
    chronella.terminate(); // SIGTERM
    ASSERT_TRUE(chronella.waitForFinished(10000));
    EXPECT_EQ(chronella.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chronella.exitCode(), 0);
}

// GStreamer waits for the first sound, and ALSA's own complaints about a machine without sound
// go to the debug output, not to the user's terminal.
TEST_F(RunningClock, AnIdleClockLoadsNoMediaFrameworkAndPrintsNoAlsaLines) {
    QFile maps(QString("/proc/%1/maps").arg(chronella.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libgst")) << "GStreamer is mapped";
    EXPECT_FALSE(mapped.contains("gstreamer_media.so"));
    EXPECT_FALSE(chronella.readAllStandardError().contains("ALSA lib"));
}

// Only the notification-area icon has a hint; over the window none pops up.
TEST_F(RunningClock, NoHintPopsUpOverTheWindow) {
    RunTool("xdotool", {"windowfocus", "--sync", window}); // hints show over the active window
    const int before = VisibleWindows();
    Mouse({30, 5}, {});
    Mouse({32, 6}, {});
    QThread::msleep(2000);
    EXPECT_EQ(VisibleWindows(), before);
}

// A mouse's side buttons (8 and 9) neither drag the window nor store its place, nor hide it.
TEST_F(RunningClock, OtherMouseButtonsDoNothing) {
    const QPoint opened = Position();
    for (const char* button : {"8", "9"}) {
        Mouse({30, 20}, {"mousedown", button});
        RunTool("xdotool", {"mousemove_relative", "40", "40"});
        QThread::msleep(300);
        RunTool("xdotool", {"mouseup", button});
        Mouse({30, 20}, {"click", "--repeat", "2", "--delay", "80", button});
    }
    EXPECT_EQ(Position(), opened);
    EXPECT_FALSE(Settings().contains("Coordinates"));
    EXPECT_EQ(VisibleWindows(), 1);
}

// The mode menu from the keyboard, while the window has the focus; Escape closes it.
TEST_F(RunningClock, TheMenuKeyAndShiftF10OpenTheModeMenu) {
    for (const char* key : {"Menu", "shift+F10"}) {
        SCOPED_TRACE(key);
        RunTool("xdotool", {"windowfocus", "--sync", window});
        const int before = VisibleWindows();
        RunTool("xdotool", {"key", key});
        EXPECT_TRUE(Eventually([&] { return VisibleWindows() > before; }));
        RunTool("xdotool", {"key", "Escape"});
        EXPECT_TRUE(Eventually([&] { return VisibleWindows() == before; }));
    }
}

// No sound server and no sound card: a file given to play cannot be played, the window says so,
// and the terminal hears nothing of the sound outputs tried.
class ClockWithoutSound : public RunningClock {
protected:
    void SetUp() override {
        const QByteArray server = qgetenv("PULSE_SERVER"), config = qgetenv("PULSE_CLIENTCONFIG");
        RunningClock::SetUp();
        qputenv("PULSE_SERVER", server);
        qputenv("PULSE_CLIENTCONFIG", config);
    }
    void BeforeStart() override {
        RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir.filePath("tone.wav"),
                        "synth", "2", "sine", "440"});
        ASSERT_TRUE(QFile::exists(dir.filePath("tone.wav"))) << "sox failed";
        QFile config(dir.filePath("client.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("autospawn = no\n");
        qputenv("PULSE_CLIENTCONFIG", config.fileName().toLocal8Bit());
        qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toLocal8Bit());
    }
    QStringList Arguments() const override { return {dir.filePath("tone.wav")}; }
};

TEST_F(ClockWithoutSound, AFileThatCannotPlayIsReportedInTheWindowOnly) {
    EXPECT_TRUE(Eventually([&] { return VisibleWindows() == 2; }, 15)) << "no message box";
    const QByteArray said = chronella.readAllStandardError();
    EXPECT_FALSE(said.contains("AL lib")) << said.toStdString();
}

// The clock started with TZ naming a zone file of the test's, which the test then replaces.
class RunningClockInAZone : public RunningClock {
protected:
    void SetUp() override {
        if (!QFile::exists(ZoneFile("UTC")))
            GTEST_SKIP() << "needs the system's zone files";
        ASSERT_TRUE(QFile::copy(ZoneFile("UTC"), zone.filePath("Zone")));
        qputenv("TZ", zone.filePath("Zone").toLocal8Bit());
        RunningClock::SetUp();
        qunsetenv("TZ");
    }
    void BeforeStart() override { chronella.setProcessEnvironment(LoggingTicks()); }
    static QString ZoneFile(const char* name) { return QString("/usr/share/zoneinfo/Etc/") + name; }
    // Whether the face shows the hour of UTC plus the given hours.
    bool FaceShowsHourOfUtcPlus(int hours) const {
        const auto hourNow = [hours] {
            const time_t now = time(nullptr) + hours * 3600;
            tm utc{};
            gmtime_r(&now, &utc);
            return utc.tm_hour;
        };
        const int before = hourNow();
        const QImage image = Grab();
        const int shown =
            ReadFaceDigits([&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }).Hour;
        return shown == before || shown == hourNow();
    }

    QTemporaryDir zone;
};

TEST_F(RunningClockInAZone, FaceFollowsAChangeOfZone) {
    ASSERT_TRUE(Eventually([&] { return FaceShowsHourOfUtcPlus(0); }));
    const QString next = zone.filePath("Zone.new");
    ASSERT_TRUE(QFile::copy(ZoneFile("GMT-5"), next)); // five hours east of UTC
    ASSERT_EQ(std::rename(next.toLocal8Bit().constData(),
                          zone.filePath("Zone").toLocal8Bit().constData()),
              0);
    EXPECT_TRUE(Eventually([&] { return FaceShowsHourOfUtcPlus(5); }));
    // The new zone was shown by a tick that came at once, not by the next second's.
    const auto zoneChanged = [](const LoggedTick& tick) {
        return tick.AtOnce == "zone changed" && tick.FaceDrawn;
    };
    const QByteArray said = ErrorOutput(chronella);
    const std::vector<LoggedTick> ticks = LoggedTicks(said);
    const auto atOnce = std::find_if(ticks.begin(), ticks.end(), zoneChanged);
    ASSERT_NE(atOnce, ticks.end()) << said.toStdString();
    // Five hours on; six when an hour began meanwhile.
    const auto inTheNewZone = [&](const LoggedTick& tick) {
        const int hoursOn = (tick.Hour - ticks.front().Hour + 24) % 24;
        return hoursOn == 5 || hoursOn == 6;
    };
    EXPECT_EQ(atOnce, std::find_if(ticks.begin(), ticks.end(), inTheNewZone))
        << "the first tick in the new zone";
}

// A small window manager that iconifies and de-iconifies windows as the ICCCM says, and no
// notification area: the window is minimised to the taskbar.
class ClockUnderWindowManager : public RunningClock {
protected:
    void BeforeStart() override {
        QFile config(dir.filePath("twmrc"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("NoTitle\nIconifyByUnmapping\nBorderWidth 0\nTitleFont \"fixed\"\n"
                     "ResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\n"
                     "IconManagerFont \"fixed\"\n");
        config.close();
        windowManager.start("twm", {"-f", config.fileName()});
        ASSERT_TRUE(windowManager.waitForStarted());
        QThread::msleep(500);
    }
    void TearDown() override {
        RunningClock::TearDown();
        windowManager.kill();
        windowManager.waitForFinished();
    }
    QString State() const { return RunTool("xprop", {"-id", window, "WM_STATE"}); }

    QProcess windowManager;
};

TEST_F(ClockUnderWindowManager, TheFaceGoesOnAfterAMinimiseAndRestore) {
    const QStringList byWindowManager = {"windowminimize", "--sync", window};
    const QStringList byDoubleClick = {"mousemove", "--window", window,    "30", "5", "click",
                                       "--repeat",  "2",        "--delay", "80", "1"};
    for (const QStringList& minimise : {byWindowManager, byDoubleClick}) {
        RunTool("xdotool", minimise);
        ASSERT_TRUE(Eventually([&] { return State().contains("Iconic"); }))
            << State().toStdString();
        QThread::msleep(2500);
        const Moment restored = LocalNow();
        RunTool("xdotool", {"windowmap", "--sync", window}); // the window manager restores it
        ASSERT_TRUE(Eventually([&] { return State().contains("Normal"); }))
            << State().toStdString();
        EXPECT_TRUE(Eventually([&] { return FaceShowsTimeSince(Grab(), restored); }))
            << minimise.join(' ').toStdString();
        QThread::msleep(1500);
        // A tick may come late on a loaded machine; the face must still reach the time.
        const Moment later = LocalNow();
        EXPECT_TRUE(Eventually([&] { return FaceShowsTimeSince(Grab(), later); }))
            << "the face goes on";
    }
}

// Staying on top of other windows, the clock keeps below the dialogs it opens, which belong to
// it, and they open beside it rather than over it.
class ClockOnTopUnderWindowManager : public ClockUnderWindowManager {
protected:
    void BeforeStart() override {
        ClockUnderWindowManager::BeforeStart();
        QFile settings(dir.filePath("clock.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // High on the screen, where a dialog centred on it would cover the clock.
        settings.write("[System]\r\nStayOnTop=True\r\n[Environment]\r\n"
                       "Coordinates=560,150\r\n");
    }
    QRect Geometry(const QString& id) const {
        QRect area;
        for (const QString& line :
             RunTool("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
            const int value = line.section('=', 1).toInt();
            if (line.startsWith("X="))
                area.moveLeft(value);
            else if (line.startsWith("Y="))
                area.moveTop(value);
            else if (line.startsWith("WIDTH="))
                area.setWidth(value);
            else if (line.startsWith("HEIGHT="))
                area.setHeight(value);
        }
        return area;
    }
};

TEST_F(ClockOnTopUnderWindowManager, TheOptionsDialogOpensBesideTheClockAndAboveIt) {
    Mouse({30, 5}, {"click", "2"});
    QString id;
    ASSERT_TRUE(Eventually(
        [&] {
            id = RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Chronella Options$"});
            return !id.isEmpty();
        },
        30));
    EXPECT_TRUE(RunTool("xprop", {"-id", id, "WM_TRANSIENT_FOR"})
                    .endsWith(QString("0x%1").arg(window.toULongLong(), 0, 16)))
        << "the dialog does not belong to the clock";
    // Both read now: a loaded machine may still be placing the clock when the test begins.
    const QRect clock = Geometry(window);
    const QRect opened = Geometry(id);
    EXPECT_FALSE(opened.intersects(clock))
        << "at " << opened.x() << "," << opened.y() << " " << opened.width() << " x "
        << opened.height() << ", the clock at " << clock.x() << "," << clock.y();
}

// A panel along the top and left of the screen: the window opens centred in the rest, and snaps
// to the panel's edges.
class ClockBesidePanels : public RunningClock {
protected:
    void BeforeStart() override {
        RunTool("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                          "200, 100, 800, 600"});
    }
    void TearDown() override {
        RunningClock::TearDown();
        RunTool("xprop", {"-root", "-remove", "_NET_WORKAREA"});
    }
};

TEST_F(ClockBesidePanels, TheUsableAreaOfThePrimaryScreenPlacesTheWindow) {
    const QPoint centred(200 + (800 - 160) / 2, 100 + (600 - 75) / 2);
    ASSERT_EQ(Position(), centred);
    Mouse({30, 5}, {"mousedown", "1"});
    const QPoint drop(208, 95); // near the area's left and top edges, not the screen's
    RunTool("xdotool", {"mousemove_relative", "--", QString::number(drop.x() - centred.x()),
                        QString::number(drop.y() - centred.y())});
    QThread::msleep(300);
    RunTool("xdotool", {"mouseup", "1"});
    EXPECT_TRUE(Eventually([&] { return Position() == QPoint(200, 100); })) << Position().x();
    EXPECT_TRUE(Eventually([&] { return Settings().contains("Coordinates=200,100\r\n"); }));
}

class ClockStoredFarAway : public RunningClock {
protected:
    void BeforeStart() override {
        QFile settings(dir.filePath("clock.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Environment]\r\nCoordinates=-2147483648,-2147483648\r\n");
    }
};

TEST_F(ClockStoredFarAway, TheWindowOpensOnThePrimaryScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(Position(),
              screen.topLeft() + QPoint((screen.width() - 160) / 2, (screen.height() - 75) / 2));
}

// A private sound server with one sink, whose "Master" the volume bar shows. The server's
// settings reach the program through the environment it inherits.
class ClockWithSoundServer : public RunningClock {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(desktop.StartSoundServer());
        desktop.Sound().Pactl("set-sink-volume chronella 65536");
    }
};

TEST_F(ClockWithSoundServer, ADragOnTheVolumeBarThatStartsWithADoubleClickGoesOn) {
    // A click at column 10 of the bar, a second press there that makes it a double click, and
    // the knob dragged to column 40.
    RunTool("xdotool",
            {"mousemove", "--window", window, "108", "65", "click", "1", "mousedown", "1"});
    QThread::msleep(300);
    RunTool("xdotool", {"mousemove_relative", "30", "0"});
    QThread::msleep(300);
    RunTool("xdotool", {"mouseup", "1"});
    const long level = (40 - 4) * 65535 / 50;
    EXPECT_TRUE(Eventually([&] { return std::abs(desktop.Sound().SinkVolume() - level) < 700; }))
        << desktop.Sound().SinkVolume();
}

} // namespace
