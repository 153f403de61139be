// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a user starts it: its options, a start from the desktop's launcher, and a
// second start while a clock runs.
#include "running_clock.h"
#include "window_manager.h"

#include <sys/stat.h>

#include <QRegularExpression>

namespace {

struct TRun {
    int Status;
    QString Out;
    QString Err;
};

TRun RunProgram(const QStringList& arguments, const QProcessEnvironment& environment,
                const QString& folder = {}) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(CHRONELLA_EXE, arguments);
    EXPECT_TRUE(program.waitForFinished(60000)) << arguments.join(' ').toStdString();
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(ProgramOptions, AnswerOnTheirStreamsWithTheirStatus) {
    const QString hint = "Try 'chronella --help' for the usage\\.\n$";
    struct Case {
        QStringList Arguments;
        int Status;
        QString Out; // a pattern; empty: nothing
        QString Err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "^usage: chronella .*--new-instance.*--version", ""},
        {{"-h"}, 0, "^usage: chronella ", ""},
        {{"--version"}, 0, "^chronella \\d+\\.\\d+\\.\\d+( \\(git [^ )]+\\))?\\n$", ""},
        // A mistake anywhere makes the whole line one, and it is named.
        {{"--bogus"}, 2, "", "^chronella: unknown option '--bogus'\n" + hint},
        {{"--bogus", "--help"}, 2, "", "^chronella: unknown option '--bogus'\n" + hint},
        {{"--version", "--bogus"}, 2, "", "^chronella: unknown option '--bogus'\n" + hint},
        {{"--screenshot"}, 2, "", "^chronella: --screenshot needs a file\n" + hint},
        {{"--send"}, 2, "", "^chronella: --send needs a macro\n" + hint},
        {{"--send", "mmd a.wav", "b.wav"},
         2,
         "",
         "^chronella: --send takes its macro and nothing else\n" + hint},
    };
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const Case& c : cases) {
        const TRun run = RunProgram(c.Arguments, environment);
        const std::string what = c.Arguments.join(' ').toStdString();
        EXPECT_EQ(run.Status, c.Status) << what;
        for (const auto& [got, pattern] : {std::pair{run.Out, c.Out}, std::pair{run.Err, c.Err}}) {
            if (pattern.isEmpty())
                EXPECT_EQ(got, "") << what;
            else
                EXPECT_TRUE(
                    QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
                        .match(got)
                        .hasMatch())
                    << what << ": " << got.toStdString();
        }
    }
}

// Without XDG_RUNTIME_DIR (a shell from su) only the program says what it goes without: a
// screenshot needs no runtime folder, and a clock runs without remote control.
TEST(ProgramOptions, WithoutARuntimeFolderOnlyTheProgramSpeaks) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("QT_QPA_PLATFORM", "xcb"); // the window is looked for on the X server
    QTemporaryDir folder;
    const TRun screenshot = RunProgram({"--screenshot", folder.filePath("face.png")}, environment);
    EXPECT_EQ(screenshot.Status, 0);
    EXPECT_EQ(screenshot.Err, "");

    QProcess clock;
    clock.setProcessEnvironment(environment);
    clock.setWorkingDirectory(folder.path());
    clock.start(CHRONELLA_EXE, {});
    ASSERT_TRUE(clock.waitForStarted());
    EXPECT_FALSE(RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                     QString::number(clock.processId()), "--name", "^Chronella$"})
                     .isEmpty());
    clock.terminate();
    ASSERT_TRUE(clock.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(clock.readAllStandardError()),
              "chronella: no remote control: XDG_RUNTIME_DIR is not set\n");
}

// The clock as the launcher starts it, in a scratch home with a remote-control folder of its own.
class DesktopStart : public RunningClock {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir(scratch.path()).mkdir("run"));
        ASSERT_EQ(chmod(Scratch("run").toLocal8Bit().constData(), 0700), 0);
        environment = QProcessEnvironment::systemEnvironment(); // with the fixture's platform
        environment.insert("XDG_CONFIG_HOME", Scratch("config"));
        environment.insert("XDG_RUNTIME_DIR", Scratch("run"));
        chronella.setProcessEnvironment(environment);
    }
    QStringList Arguments() const override { return {"--desktop"}; }
    QString Scratch(const QString& name) const { return scratch.filePath(name); }
    QString State() const { return RunTool("xprop", {"-id", window, "WM_STATE"}); }

    QTemporaryDir scratch;
    QProcessEnvironment environment;
};

TEST_F(DesktopStart, KeepsItsSettingsInTheSettingsFolder) {
    const QString folder = Scratch("config/chronella");
    const QString cwd = QFile::symLinkTarget(QString("/proc/%1/cwd").arg(chronella.processId()));
    EXPECT_EQ(cwd, folder);
    struct stat info;
    ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A drag saves the window's place in "clock.ini", there and nowhere else.
    Mouse({30, 5}, {"mousedown", "1"});
    RunTool("xdotool", {"mousemove_relative", "--", "-100", "50"});
    QThread::msleep(300);
    RunTool("xdotool", {"mouseup", "1"});
    QFile settings(folder + "/clock.ini");
    EXPECT_TRUE(Eventually([&] { return settings.exists(); }));
    EXPECT_FALSE(QFile::exists(dir.filePath("clock.ini")));
}

TEST_F(DesktopStart, ASecondStartBringsUpTheRunningClock) {
    SmallWindowManager windowManager;
    ASSERT_TRUE(windowManager.Start(QDir(scratch.path())));
    RunTool("xdotool", {"windowminimize", "--sync", window});
    ASSERT_TRUE(Eventually([&] { return State().contains("Iconic"); })) << State().toStdString();

    const TRun second = RunProgram({"--desktop"}, environment, scratch.path());
    EXPECT_EQ(second.Status, 0);
    EXPECT_EQ(second.Err, "");
    EXPECT_TRUE(Eventually([&] { return State().contains("Normal"); })) << State().toStdString();
    EXPECT_EQ(VisibleWindows(), 1) << "no second clock";

    // On purpose, a second clock starts all the same, and leaves the remote control alone.
    QProcess another;
    another.setProcessEnvironment(environment);
    another.start(CHRONELLA_EXE, {"--new-instance"});
    ASSERT_TRUE(another.waitForStarted());
    const QString id =
        RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                            QString::number(another.processId()), "--name", "^Chronella$"});
    EXPECT_FALSE(id.isEmpty()) << "the second clock has a window";
    EXPECT_EQ(RunProgram({"--send", "xyz"}, environment).Status, 0)
        << "the first clock still answers";
    another.kill();
    another.waitForFinished();
}

} // namespace
