// SPDX-License-Identifier: GPL-3.0-or-later
// The real program: `--send` to a running clock and to none, files it refuses to play, and disc
// images it cannot play.
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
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

    TSent Send(const QString& macro) { return Run({"--send", macro}); }
    TSent Run(const QStringList& arguments) {
        QProcess run;
        run.setProcessEnvironment(environment_);
        run.setWorkingDirectory(runtime_.path());
        run.start(CHRONELLA_EXE, arguments);
        EXPECT_TRUE(run.waitForFinished(60000));
        return {run.exitCode(), run.readAllStandardError().toStdString()};
    }
    std::string Path(const char* name) const { return runtime_.filePath(name).toStdString(); }

    QTemporaryDir runtime_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(ControlProgram, SendReachesTheRunningClock) {
    // A track of a disc, which the clock without a drive passes over: no file to check.
    const QString macro = "cda /music/Track01.cda";
    const TSent none = Send(macro);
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

    const TSent sent = Send(macro);
    EXPECT_EQ(sent.Status, 0);
    EXPECT_EQ(sent.Error, "");

    clock.terminate();
    ASSERT_TRUE(clock.waitForFinished(60000));
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_FALSE(std::filesystem::exists(socket.string() + ".lock"));
    EXPECT_EQ(Send(macro).Status, 2);
}

// With no clock running, a file that cannot be read is refused before a clock starts.
TEST_F(ControlProgram, AFileThatCannotBeReadStartsNoClock) {
    std::filesystem::create_directory(Path("folder.wav"));
    const TSent sent = Run({"missing.wav", "folder.wav"});
    EXPECT_EQ(sent.Status, 1);
    EXPECT_EQ(sent.Error, "chronella: cannot read " + Path("missing.wav") +
                              ": No such file or directory\nchronella: cannot read " +
                              Path("folder.wav") + ": Is a directory\n");
}

// `--send` checks the file its macro names as a start with files does; a disc's track is no file
// to read, and is handed over as it is.
TEST_F(ControlProgram, SendRefusesAFileThatCannotBeRead) {
    std::filesystem::create_directory(Path("folder.m3u"));
    const TSent missing = Send("mmd missing.wav");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Error,
              "chronella: cannot read " + Path("missing.wav") + ": No such file or directory\n");
    const TSent folder = Send("m3u folder.m3u");
    EXPECT_EQ(folder.Status, 1);
    EXPECT_EQ(folder.Error, "chronella: cannot read " + Path("folder.m3u") + ": Is a directory\n");
    for (const char* track : {"cda /cdrom/Track05.cda", "mmd /cdrom/Track05.cda"})
        EXPECT_EQ(Send(track).Status, 2) << track << ": handed over, to no clock";
}

// A disc image that cannot be played is said why on standard error; the clock runs without a
// disc.
TEST_F(ControlProgram, ADiscImageThatCannotBePlayedIsSaidWhy) {
    std::ofstream(Path("nobin.cue")) << "FILE \"nobin.bin\" BINARY\n  TRACK 01 AUDIO\n"
                                        "    INDEX 01 00:00:00\n";
    std::ofstream(Path("text.cue")) << "a shopping list\n";
    std::ofstream(Path("text.bin")) << std::string(2352 * 75, '\0');
    struct Case {
        const char* Image;
        std::string Reason;
    };
    const Case cases[] = {
        {"missing.cue", "No such file or directory"},
        {"nobin.cue",
         "no BIN file beside it: " + Path("nobin.bin") + ": No such file or directory"},
        {"text.cue", "not a CUE sheet of a disc with audio tracks"},
    };
    for (const Case& c : cases) {
        QProcess clock;
        clock.setProcessEnvironment(environment_);
        clock.setWorkingDirectory(runtime_.path());
        clock.start(CHRONELLA_EXE, {"--cd-image", QString::fromStdString(Path(c.Image))});
        ASSERT_TRUE(clock.waitForStarted());
        // The reason comes first; the clock then goes on without a disc.
        clock.setReadChannel(QProcess::StandardError);
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains('\n') && clock.state() == QProcess::Running &&
               waited.elapsed() < 30000)
            if (clock.waitForReadyRead(100))
                said += clock.readAllStandardError();
        QThread::msleep(500);
        EXPECT_EQ(clock.state(), QProcess::Running) << c.Image;
        clock.terminate();
        ASSERT_TRUE(clock.waitForFinished(60000));
        EXPECT_THAT((said + clock.readAllStandardError()).toStdString(),
                    ::testing::HasSubstr("chronella: cannot play the disc image " + Path(c.Image) +
                                         ": " + c.Reason + "\n"));
    }
}

} // namespace
