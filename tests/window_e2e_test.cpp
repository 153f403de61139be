// The real program on a real X server: the window's size, and the time and date on its face.
#include "tests/face_reader.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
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

TEST(Window, ShowsTheRunningClockOnTheScreen) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    static int argc = 1;
    static char name[] = "window_e2e_test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb"); // the test grabs the real window from the X server
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    QProcess chronella;
    chronella.setWorkingDirectory(dir.path());
    chronella.start(CHRONELLA_EXE, {});
    ASSERT_TRUE(chronella.waitForStarted());

    const QString id =
        RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Chronella$"});
    ASSERT_FALSE(id.isEmpty()) << "no window appeared";
    const WId window = id.section('\n', 0, 0).toULongLong();
    QThread::msleep(1500); // a few ticks

    Moment before = LocalNow();
    QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    Moment after = LocalNow();
    chronella.kill();
    chronella.waitForFinished();

    ASSERT_EQ(image.size(), QSize(160, 75));
    ExpectFaceShowsTimeBetween(image.convertToFormat(QImage::Format_RGB32), before, after);
}

} // namespace
