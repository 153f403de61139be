// The real program on a real X server: the window's size, and the time and date on its face.
#include "tests/face_reader.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A sanitized program loads GStreamer's plugins and must unwind fully for lsan.supp to name
// GLib's deliberate leak (full_unwind.cpp); the programs started here inherit this setting.
const int fullUnwindInChildren = [] {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string all = std::string(options != nullptr ? options : "") +
                            ":fast_unwind_on_malloc=0:malloc_context_size=10";
    return setenv("ASAN_OPTIONS", all.c_str(), 1);
}();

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

// The face must show a time between the two readings (the tick may lag by one tick).
void ExpectFaceShowsTimeBetween(const QImage& image, Moment before, Moment after) {
    const QRgb numbers = qRgb(0, 0, 0);
    ReadFace face = ReadFaceDigits([&](int x, int y) { return image.pixel(x, y) == numbers; });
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

QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 15000) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

TEST(Window, ScreenshotOptionWritesTheFaceAtTheCurrentTime) {
    QTemporaryDir dir;
    const QString file = dir.filePath("face.png");
    QProcess chronella;
    chronella.setWorkingDirectory(dir.path());
    Moment before = LocalNow();
    chronella.start(CHRONELLA_EXE, {"--screenshot", file});
    ASSERT_TRUE(chronella.waitForFinished(30000));
    Moment after = LocalNow();
    EXPECT_EQ(chronella.exitCode(), 0) << chronella.readAllStandardError().toStdString();
    QImage image(file);
    ASSERT_EQ(image.size(), QSize(160, 75));
    ExpectFaceShowsTimeBetween(image, before, after);
}

// The real program started in a fresh folder on the X server, with its window found.
class RunningClock : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        static int argc = 1;
        static char name[] = "window_e2e_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "xcb"); // the test grabs the real window from the X server
        static QGuiApplication app(argc, argv);

        chronella.setWorkingDirectory(dir.path());
        chronella.start(CHRONELLA_EXE, {});
        ASSERT_TRUE(chronella.waitForStarted());
        const QString id =
            RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                QString::number(chronella.processId()), "--name", "^Chronella$"});
        ASSERT_FALSE(id.isEmpty()) << "no window appeared";
        window = id.section('\n', 0, 0);
        QThread::msleep(1500); // a few ticks
    }
    void TearDown() override {
        chronella.kill();
        chronella.waitForFinished();
    }

    QImage Grab() const {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QPoint Position() const {
        const QString geometry = RunTool("xdotool", {"getwindowgeometry", "--shell", window});
        int x = 0, y = 0;
        for (const QString& line : geometry.split('\n')) {
            if (line.startsWith("X="))
                x = line.mid(2).toInt();
            if (line.startsWith("Y="))
                y = line.mid(2).toInt();
        }
        return {x, y};
    }
    // Waits up to five seconds for the condition, as the window answers asynchronously.
    static bool Eventually(const std::function<bool()>& condition) {
        for (int i = 0; i < 50; ++i) {
            if (condition())
                return true;
            QThread::msleep(100);
        }
        return condition();
    }
    // Mouse actions at a point of the window.
    void Mouse(QPoint at, const QStringList& actions) const {
        RunTool("xdotool", QStringList{"mousemove", "--window", window, QString::number(at.x()),
                                       QString::number(at.y())} +
                               actions);
        QThread::msleep(400);
    }

    QTemporaryDir dir;
    QProcess chronella;
    QString window;
};

TEST_F(RunningClock, ShowsTheTimeOnTheScreen) {
    Moment before = LocalNow();
    QImage image = Grab();
    Moment after = LocalNow();
    ASSERT_EQ(image.size(), QSize(160, 75));
    ExpectFaceShowsTimeBetween(image, before, after);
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
    EXPECT_TRUE(Eventually([&] {
        QFile settings(dir.filePath("clock.ini"));
        return settings.open(QIODevice::ReadOnly) && settings.readAll().contains(saved);
    }));
}

TEST_F(RunningClock, RightClickOpensTheModeMenu) {
    const QString before = RunTool(
        "xdotool", {"search", "--onlyvisible", "--pid", QString::number(chronella.processId())});
    Mouse({30, 5}, {"click", "3"});
    const QString during = RunTool(
        "xdotool", {"search", "--onlyvisible", "--pid", QString::number(chronella.processId())});
    EXPECT_GT(during.split('\n').size(), before.split('\n').size()) << "no menu window";
    RunTool("xdotool", {"key", "Escape"});
}

TEST_F(RunningClock, TheSetButtonArmsTheAlarm) {
    const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(Grab().pixel(95, 5), silver);
    Mouse({81, 64}, {"click", "1"}); // "SET" on the button bar
    EXPECT_TRUE(Eventually([&] { return Grab().pixel(95, 5) == qRgb(0, 0, 0); }))
        << "the alarm symbol is drawn";
}

TEST_F(RunningClock, TerminationSignalClosesTheWindowCleanly) {
    chronella.terminate(); // SIGTERM
    ASSERT_TRUE(chronella.waitForFinished(10000));
    EXPECT_EQ(chronella.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chronella.exitCode(), 0);
}

} // namespace
