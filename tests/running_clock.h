// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on the test's X server, driven with xdotool and read back from its pixels,
// for the whole-program tests.
#pragma once

#include "tests/private_desktop.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

inline QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 15000) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The real program started in a fresh folder on the X server, with its window found.
class RunningClock : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        static int argc = 1;
        static char name[] = "e2e_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "xcb"); // the test grabs the real window from the X server
        static QGuiApplication app(argc, argv);
        // A runtime folder of the test's own, so that the clock under test never finds a clock
        // of the user's (or of another test) on its control socket and hands over to it.
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

        BeforeStart();
        if (HasFatalFailure())
            return;
        chronella.setWorkingDirectory(dir.path());
        chronella.start(CHRONELLA_EXE, Arguments());
        ASSERT_TRUE(chronella.waitForStarted());
        const QString id =
            RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                QString::number(chronella.processId()), "--name", "^Chronella$"});
        ASSERT_FALSE(id.isEmpty()) << "no window appeared";
        window = id.section('\n', 0, 0);
        QThread::msleep(1500); // a few ticks
    }
    void TearDown() override {
        // A program that died on its own says how, with the end of what it printed (for a
        // crash, Qt gives the signal as the exit code).
        chronella.waitForFinished(0); // takes notice of an end that has happened
        if (chronella.state() == QProcess::NotRunning && chronella.exitCode() != 0)
            ADD_FAILURE() << "the program ended by itself: "
                          << (chronella.exitStatus() == QProcess::CrashExit ? "signal "
                                                                            : "exit code ")
                          << chronella.exitCode() << "\n"
                          << chronella.readAllStandardError().right(4000).toStdString();
        chronella.kill();
        chronella.waitForFinished();
    }
    // What the desktop or the settings hold before the program starts.
    virtual void BeforeStart() {}
    virtual QStringList Arguments() const { return {}; }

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
    // Waits for the condition, five seconds unless told, as the window answers asynchronously.
    static bool Eventually(const std::function<bool()>& condition, int seconds = 5) {
        for (int i = 0; i < seconds * 10; ++i) {
            if (condition())
                return true;
            QThread::msleep(100);
        }
        return condition();
    }
    QString Settings() const {
        QFile settings(dir.filePath("clock.ini"));
        return settings.open(QIODevice::ReadOnly) ? QString::fromLatin1(settings.readAll()) : "";
    }
    // Opens the mode menu with a right click on the face and, once it shows, presses these keys
    // in it.
    void ChooseFromModeMenu(const QStringList& keys) const {
        const auto before = VisibleWindows();
        Mouse({30, 5}, {"click", "3"});
        ASSERT_TRUE(Eventually([&] { return VisibleWindows() > before; }, 30)) << "no menu window";
        RunTool("xdotool", QStringList{"key", "--delay", "150"} + keys);
    }
    // The program's windows on screen: the clock's, and any menu or message it shows.
    int VisibleWindows() const {
        const QString pid = QString::number(chronella.processId());
        return RunTool("xdotool", {"search", "--onlyvisible", "--pid", pid}).split('\n').size();
    }
    // Mouse actions at a point of the window.
    void Mouse(QPoint at, const QStringList& actions) const {
        RunTool("xdotool", QStringList{"mousemove", "--window", window, QString::number(at.x()),
                                       QString::number(at.y())} +
                               actions);
        QThread::msleep(400);
    }

    QTemporaryDir dir;
    QTemporaryDir runtime;
    PrivateDesktop desktop; // the parts the test asks for in BeforeStart
    QProcess chronella;
    QString window;
};
