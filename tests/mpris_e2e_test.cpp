// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a private session bus, driven as a desktop drives a media player: the
// player commands act as the buttons do (heard on a private sound server), the status and the
// item follow, each change is announced once, bad calls are refused, and a clock without a bus
// plays as before.
#include "tests/cd_test_disc.h"
#include "tests/program_readback.h"
#include "tests/recorded_clock.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QUrl>

namespace {

namespace fs = std::filesystem;
using program_readback::ToneShare;

// A clock playing into a private sound server, with its own session bus watched from the start.
class DesktopControls : public RecordedClock {
protected:
    void BeforeRecording() override {
        ASSERT_TRUE(desktop.StartSessionBus()); // the clock's and the tools'
        monitor.setProcessChannelMode(QProcess::MergedChannels);
        monitor.start("dbus-monitor", {"--address", desktop.SessionBus(), "type='signal'"});
        ASSERT_TRUE(monitor.waitForStarted());
        Prepare();
    }
    void TearDown() override {
        RecordedClock::TearDown();
        monitor.kill();
        monitor.waitForFinished();
    }
    virtual void Prepare() {}

    fs::path Path(const std::string& name) const {
        return dir.filePath(name.c_str()).toStdString();
    }
    void Tone(const std::string& name, int hertz, double seconds) const {
        RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", QString(Path(name).c_str()),
                        "synth", QString::number(seconds), "sine", QString::number(hertz)});
        ASSERT_TRUE(fs::exists(Path(name))) << "sox failed";
    }

    // A tool's output and errors together, and whether it succeeded.
    struct TRun {
        bool Ok;
        QString Output;
    };
    static TRun Tool(const QString& program, const QStringList& args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        const bool finished = process.waitForFinished(30000);
        return {finished && process.exitCode() == 0,
                QString::fromLocal8Bit(process.readAll()).trimmed()};
    }
    static QString Ctl(const QStringList& args) {
        return Tool("playerctl", QStringList{"--player=chronella"} + args).Output;
    }
    TRun Call(const QString& method, const QStringList& args = {}) const {
        return Tool("gdbus", QStringList{"call", "--address", desktop.SessionBus(), "--dest",
                                         "org.mpris.MediaPlayer2.chronella", "--object-path",
                                         "/org/mpris/MediaPlayer2", "--method", method} +
                                 args);
    }
    // A call with arguments of any type, as gdbus would not send them.
    TRun Send(const QString& method, const QStringList& args) const {
        return Tool("dbus-send", QStringList{"--bus=" + desktop.SessionBus(), "--print-reply",
                                             "--dest=org.mpris.MediaPlayer2.chronella",
                                             "/org/mpris/MediaPlayer2", method} +
                                     args);
    }
    qint64 Position() const { return Ctl({"metadata", "--format", "{{position}}"}).toLongLong(); }
    // One value of the item's metadata; an object path comes quoted, and is taken out.
    QString Metadata(const QString& key) const {
        QString value = Ctl({"metadata", "--format", "{{" + key + "}}"});
        if (value.size() >= 2 && value.startsWith('\'') && value.endsWith('\''))
            value = value.mid(1, value.size() - 2);
        return value;
    }

    // What the bus has carried so far, and the values of one property in its change signals.
    QString Signals() {
        monitor.waitForReadyRead(200);
        signals_ += QString::fromLocal8Bit(monitor.readAll());
        return signals_;
    }
    QStringList Announced(const QString& property) {
        QStringList values;
        const QStringList lines = Signals().split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].trimmed() == "string \"" + property + "\"")
                values << lines[i + 1].section('"', 1, 1);
        return values;
    }

    bool Silent() const {
        const std::string recent = Recent(BytesPerSecond / 2);
        return !recent.empty() && recent == std::string(recent.size(), '\0');
    }

    QProcess monitor;
    QString signals_;
};

// A list of three tones in "playlist.tmp"; the clock starts in the Alarm mode.
class DesktopControlsOfAList : public DesktopControls {
protected:
    void Prepare() override {
        Tone("a.wav", 300, 30);
        Tone("b.wav", 500, 30);
        Tone("c.wav", 700, 30);
        Tone("d.wav", 900, 30);
        std::ofstream(Path("playlist.tmp"), std::ios::binary) << Path("a.wav").string() << "\r\n"
                                                              << Path("b.wav").string() << "\r\n"
                                                              << Path("c.wav").string() << "\r\n";
    }
};

TEST_F(DesktopControlsOfAList, TheButtonsStatusAndItemOfTheList) {
    EXPECT_TRUE(Tool("playerctl", {"--list-all"}).Output.split('\n').contains("chronella"));
    EXPECT_EQ(Ctl({"status"}), "Stopped");

    // Nothing plays: play chooses the media player and plays its list.
    Ctl({"play"});
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 30));
    EXPECT_EQ(Ctl({"status"}), "Playing");
    EXPECT_EQ(Metadata("xesam:title"), "a.wav");
    EXPECT_EQ(Metadata("xesam:url"), QUrl::fromLocalFile(Path("a.wav").c_str()).toString());
    EXPECT_NEAR(Metadata("mpris:length").toLongLong(), 30'000'000, 100'000);
    const QString firstId = Metadata("mpris:trackid");
    EXPECT_TRUE(firstId.startsWith("/org/chronella/file/")) << firstId.toStdString();

    Ctl({"play-pause"});
    EXPECT_TRUE(Eventually([&] { return Silent(); }, 10));
    EXPECT_EQ(Ctl({"status"}), "Paused");
    Ctl({"play-pause"});
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 10));

    // The position moves, and can be set within the item.
    const qint64 before = Position();
    QThread::msleep(1500);
    EXPECT_GT(Position(), before + 500'000);
    EXPECT_TRUE(
        Call("org.mpris.MediaPlayer2.Player.SetPosition", {"'" + firstId + "'", "int64 20000000"})
            .Ok);
    EXPECT_TRUE(Eventually([&] { return Position() >= 20'000'000; }));
    EXPECT_TRUE(Eventually([&] { return Hears(300); })) << "plays on from there";
    EXPECT_TRUE(Eventually([&] { return Signals().contains("member=Seeked"); }));

    // Near its end (further from it than the sound server's buffer holds): the list goes on by
    // itself, and the desktop is told of the new item.
    EXPECT_TRUE(
        Call("org.mpris.MediaPlayer2.Player.SetPosition", {"'" + firstId + "'", "int64 24000000"})
            .Ok);
    EXPECT_TRUE(Eventually([&] { return Hears(500); }, 20));
    EXPECT_TRUE(Eventually([&] { return Announced("xesam:title").endsWith("b.wav"); }));
    EXPECT_EQ(Metadata("xesam:title"), "b.wav");
    EXPECT_NE(Metadata("mpris:trackid"), firstId);

    Ctl({"next"});
    EXPECT_TRUE(Eventually([&] { return Hears(700); }, 15));
    EXPECT_EQ(Metadata("xesam:title"), "c.wav");
    Ctl({"previous"});
    Ctl({"previous"});
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 15));
    EXPECT_EQ(Metadata("mpris:trackid"), firstId) << "the same item, the same id";
    Ctl({"previous"});
    EXPECT_TRUE(Eventually([&] { return Hears(700); }, 15)) << "from the first to the last";
    EXPECT_EQ(Announced("xesam:title"),
              QStringList({"a.wav", "b.wav", "c.wav", "b.wav", "a.wav", "c.wav"}))
        << "each item announced once";

    Ctl({"stop"});
    EXPECT_TRUE(Eventually([&] { return Silent(); }, 10));
    EXPECT_EQ(Ctl({"status"}), "Stopped");

    // Each change announced once, as it happened.
    EXPECT_TRUE(Eventually([&] { return Announced("PlaybackStatus").size() >= 4; }));
    EXPECT_EQ(Announced("PlaybackStatus"),
              QStringList({"Playing", "Paused", "Playing", "Stopped"}));
}

TEST_F(DesktopControlsOfAList, BadCallsAreRefusedOrIgnored) {
    Ctl({"play"});
    ASSERT_TRUE(Eventually([&] { return Hears(300); }, 30));
    const QString id = Metadata("mpris:trackid");

    // Wrong argument types, and a property that does not exist.
    EXPECT_TRUE(
        Send("org.mpris.MediaPlayer2.Player.Seek", {"string:ten"}).Output.contains("InvalidArgs"));
    EXPECT_TRUE(Send("org.mpris.MediaPlayer2.Player.SetPosition", {"int64:5"})
                    .Output.contains("InvalidArgs"));
    EXPECT_TRUE(
        Send("org.mpris.MediaPlayer2.Player.Next", {"int32:1"}).Output.contains("InvalidArgs"));
    EXPECT_TRUE(
        Call("org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2.Player", "Loudness"})
            .Output.contains("UnknownProperty"));
    EXPECT_TRUE(Call("org.freedesktop.DBus.Properties.Set",
                     {"org.mpris.MediaPlayer2", "Identity", "<'Other'>"})
                    .Output.contains("PropertyReadOnly"));
    // A stale item, a position past the end or before the start: nothing moves.
    for (const QStringList& args :
         {QStringList{"'/org/chronella/file/f0000000000000000'", "int64 20000000"},
          QStringList{"'" + id + "'", "int64 40000000"}, QStringList{"'" + id + "'", "int64 -5"}})
        EXPECT_TRUE(Call("org.mpris.MediaPlayer2.Player.SetPosition", args).Ok);
    EXPECT_LT(Position(), 15'000'000);
    EXPECT_TRUE(Hears(300));
    EXPECT_EQ(Metadata("mpris:trackid"), id);

    // Only a file of this computer is opened; it plays as a file handed over does.
    for (const char* uri : {"http://example.com/d.wav", "file://elsewhere/tmp/d.wav",
                            "smb:///d.wav", "file:relative.wav"})
        EXPECT_FALSE(Call("org.mpris.MediaPlayer2.Player.OpenUri", {uri}).Ok) << uri;
    const QString nul = QUrl::fromLocalFile(Path("d.wav").c_str()).toString() + "%00.txt";
    EXPECT_FALSE(Call("org.mpris.MediaPlayer2.Player.OpenUri", {nul}).Ok);
    EXPECT_TRUE(Hears(300)) << "nothing refused changed what plays";

    EXPECT_TRUE(Call("org.mpris.MediaPlayer2.Player.OpenUri",
                     {QUrl::fromLocalFile(Path("d.wav").c_str()).toString()})
                    .Ok);
    EXPECT_TRUE(Eventually([&] { return Hears(900); }, 15));
    EXPECT_EQ(Metadata("xesam:title"), "d.wav");
    EXPECT_EQ(chronella.state(), QProcess::Running);
}

TEST_F(DesktopControlsOfAList, QuitEndsTheClock) {
    EXPECT_EQ(
        Call("org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2", "Identity"}).Output,
        "(<'Chronella'>,)");
    EXPECT_TRUE(Call("org.mpris.MediaPlayer2.Raise").Ok);
    EXPECT_TRUE(Call("org.mpris.MediaPlayer2.Quit").Ok) << "answered before the end";
    EXPECT_TRUE(chronella.waitForFinished(10000));
    EXPECT_EQ(chronella.exitCode(), 0);
    EXPECT_TRUE(QDir(runtime.filePath("chronella"))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        << "the control socket or its lock is left";
}

// A desktop whose notification area is a D-Bus service: the clock's icon registers with it.
class DesktopTrayOverDBus : public DesktopControls {
protected:
    void Prepare() override {
        ASSERT_TRUE(StartStandIn(watcher, FAKE_STATUS_NOTIFIER_WATCHER, desktop.SessionBus()));
    }
    void TearDown() override {
        DesktopControls::TearDown();
        watcher.kill();
        watcher.waitForFinished();
    }

    QProcess watcher;
};

// The desktop asks for the icon's menu: it is answered at once, with the menu open.
TEST_F(DesktopTrayOverDBus, AContextMenuRequestIsAnsweredWhileTheMenuIsOpen) {
    ASSERT_TRUE(Eventually([&] { return watcher.canReadLine() || watcher.waitForReadyRead(100); }))
        << "the icon did not register";
    const QString item = QString::fromLatin1(watcher.readLine().trimmed()).section(' ', 1);
    const int before = VisibleWindows();
    QElapsedTimer answered;
    answered.start();
    const TRun call =
        Tool("gdbus", {"call", "--address", desktop.SessionBus(), "--timeout", "10", "--dest", item,
                       "--object-path", "/StatusNotifierItem", "--method",
                       "org.kde.StatusNotifierItem.ContextMenu", "20", "20"});
    EXPECT_TRUE(call.Ok) << call.Output.toStdString();
    EXPECT_LT(answered.elapsed(), 5000);
    EXPECT_TRUE(Eventually([&] { return VisibleWindows() > before; }, 10)) << "no menu";
    RunTool("xdotool", {"key", "Escape"});
}

// A disc of three tracks of 30 s, each a tone of its own; the clock starts in the CD Player mode.
class DesktopControlsOfADisc : public DesktopControls {
protected:
    void Prepare() override {
        WriteCdImage(Path("disc.cue"),
                     {{75 * 30, Hertz(1)}, {75 * 30, Hertz(2)}, {75 * 30, Hertz(3)}});
        std::ofstream(Path("clock.ini"), std::ios::binary) << "[System]\r\nStartWith=CD Player\r\n";
    }
    QStringList Arguments() const override {
        return {"--cd-image", QString(Path("disc.cue").c_str())};
    }
    static int Hertz(int track) { return 300 + 200 * track; }
};

TEST_F(DesktopControlsOfADisc, TheButtonsStatusAndItemOfTheDiscInItsModeAndBehindTheClock) {
    Ctl({"play"});
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(1)); }, 30));
    EXPECT_EQ(Ctl({"status"}), "Playing");
    EXPECT_EQ(Metadata("xesam:title"), "Track 1");
    EXPECT_EQ(Metadata("mpris:length"), "30000000");
    const qint64 disc = Metadata("chronella:discLength").toLongLong();
    EXPECT_GE(disc, 90'000'000);
    EXPECT_LE(disc, 92'100'000) << "at most the lead-in more";
    Ctl({"next"});
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(2)); }, 15));
    EXPECT_EQ(Metadata("xesam:title"), "Track 2");
    Ctl({"previous"});
    Ctl({"previous"});
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(3)); }, 15)) << "from the first to the last";
    EXPECT_EQ(Metadata("xesam:trackNumber"), "3");
    EXPECT_TRUE(Call("org.mpris.MediaPlayer2.Player.SetPosition",
                     {"'" + Metadata("mpris:trackid") + "'", "int64 20000000"})
                    .Ok);
    EXPECT_TRUE(Eventually([&] { return Position() >= 20'000'000; }));
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(3)); })) << "plays on from there";

    // Behind the Alarm mode the disc plays on, and the keys still reach it.
    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Down", "Return"}));
    Ctl({"next"});
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(1)); }, 15)) << "from the last to the first";
    EXPECT_EQ(Metadata("xesam:title"), "Track 1");
    Ctl({"pause"});
    EXPECT_TRUE(Eventually([&] { return Silent(); }, 10));
    EXPECT_EQ(Ctl({"status"}), "Paused");
    Ctl({"stop"});
    EXPECT_EQ(Ctl({"status"}), "Stopped");
    // Nothing plays: play takes the player used last, the disc's.
    Ctl({"play"});
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(1)); }, 30));
    EXPECT_EQ(Ctl({"status"}), "Playing");

    EXPECT_TRUE(Eventually([&] { return Announced("PlaybackStatus").size() >= 4; }));
    EXPECT_EQ(Announced("PlaybackStatus"),
              QStringList({"Playing", "Paused", "Stopped", "Playing"}));
}

// No session bus at all: the clock starts, plays what it is handed and ends cleanly.
class WithoutASessionBus : public RecordedClock {
protected:
    void BeforeRecording() override {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir.filePath("a.wav"), "synth",
                        "30", "sine", "300"});
    }
};

TEST_F(WithoutASessionBus, TheClockPlaysAndEndsCleanly) {
    QProcess send;
    send.start(CHRONELLA_EXE, {"--send", "mmd " + dir.filePath("a.wav")});
    ASSERT_TRUE(send.waitForFinished(60000));
    EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();
    EXPECT_TRUE(Eventually(
        [&] {
            std::ifstream in(dir.filePath("monitor.raw").toStdString(),
                             std::ios::binary | std::ios::ate);
            const auto size = std::size_t(in.tellg()) / 4 * 4;
            if (!in || size < BytesPerSecond / 3)
                return false;
            std::string tail(BytesPerSecond / 3, '\0');
            in.seekg(std::streamoff(size - tail.size()));
            in.read(tail.data(), std::streamsize(tail.size()));
            return ToneShare(tail, 300) > 0.5;
        },
        30));
    ::kill(pid_t(chronella.processId()), SIGTERM);
    ASSERT_TRUE(chronella.waitForFinished(10000));
    EXPECT_EQ(chronella.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chronella.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(chronella.readAllStandardError());
    EXPECT_FALSE(errors.contains("bus", Qt::CaseInsensitive)) << errors.toStdString();
}

} // namespace
