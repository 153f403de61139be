// SPDX-License-Identifier: GPL-3.0-or-later
// The real program told by remote control what to play, into a private sound server: what the
// sink hears and what the window's labels show for list files, single files and disc tracks,
// the errors answered, refused requests, and files given on the command line.
#include "tests/remote_play.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <QDir>

namespace {

using namespace remote_play;

// Entries relative to the list's folder, one in a subfolder: the first plays, then the second.
TEST_F(RemotePlay, AListFilePlaysItsEntriesFromItsFolder) {
    Tone("lists/a.wav", 300, 1);
    Tone("lists/sub/b.wav", 500, 30);
    Text("lists/party.m3u", "a.wav\nsub/b.wav\n");
    EXPECT_EQ(Send("m3u " + Path("lists/party.m3u").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "a"); }));
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 30));
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 2 of 2", "b"); }, 15));
    EXPECT_TRUE(Eventually([&] { return Hears(500); }, 15));
}

// A list as other players write them: a header, comments and absolute paths.
TEST_F(RemotePlay, AListFileWithAHeaderCommentsAndAbsolutePaths) {
    Tone("music/c.wav", 700, 30);
    Tone("lists/a.wav", 300, 30);
    Text("lists/mended.m3u", "#EXTM3U\r\n# saved by another player\r\n" +
                                 Path("music/c.wav").string() + "\r\n#EXTINF:1,A\r\na.wav\r\n");
    EXPECT_EQ(Send("m3u " + Path("lists/mended.m3u").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "c"); }));
    EXPECT_TRUE(Eventually([&] { return Hears(700); }, 30));
}

// While the third entry plays, a single file handed over takes its place in the list, plays
// alone, and the list does not go on after it.
TEST_F(RemotePlay, ASingleFileIsInsertedAtTheCurrentEntryAndPlaysAlone) {
    Tone("a.wav", 300, 0.5);
    Tone("b.wav", 500, 0.5);
    Tone("c.wav", 700, 60);
    Tone("d.wav", 900, 1.5);
    Tone("e.wav", 1100, 1.5);
    Text("three.m3u", "a.wav\nb.wav\nc.wav\n");
    ASSERT_EQ(Send("m3u " + Path("three.m3u").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Shows("MPlayer - 3 of 3", "c"); }, 30));
    ASSERT_TRUE(Eventually([&] { return Hears(700); }, 15));

    EXPECT_EQ(Send("MMD " + Path("d.wav").string()).Status, 0) << "processed, and ignored";
    EXPECT_TRUE(Shows("MPlayer - 3 of 3", "c"));
    EXPECT_TRUE(Hears(700));

    // Only the first line counts.
    EXPECT_EQ(Send("mmd " + Path("d.wav").string() + "\nmmd " + Path("e.wav").string()).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 3 of 4", "d"); }));
    EXPECT_TRUE(Eventually([&] { return Hears(900); }, 15));
    // Past its end and two slow ticks: still the inserted file, and silence.
    QThread::msleep(1500 + 2 * 2700);
    EXPECT_TRUE(Shows("MPlayer - 3 of 4", "d"));
    EXPECT_TRUE(SilentForASecond());
}

// Files given together play in their order, a list file among them at its place; the blank
// lines of the list name no file.
TEST_F(RemotePlay, SeveralFilesPlayInTheirOrderWithAListAtItsPlace) {
    Tone("a.wav", 300, 2);
    Tone("lists/c.wav", 500, 2);
    Text("lists/blanks.m3u", "\r\nc.wav\r\n\r\n");
    Mp3("b.mp3", 900, 30);
    const TSent sent = Run({"a.wav", "lists/blanks.m3u", "b.mp3"});
    EXPECT_EQ(sent.Status, 0) << sent.Error;
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 3", "a"); }));
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 15));
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 2 of 3", "c"); }, 15));
    EXPECT_TRUE(Eventually([&] { return Hears(500); }, 15));
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 3 of 3", "b"); }, 15));
    EXPECT_TRUE(Eventually([&] { return Hears(900); }, 30));
}

// A new list stops the wave file that plays before its MP3 starts: the two never sound together.
TEST_F(RemotePlay, ANewListStopsTheFileThatPlays) {
    Tone("a.wav", 300, 30);
    Text("first.m3u", "a.wav\n");
    Mp3("b.mp3", 900, 30);
    Text("second.m3u", "b.mp3\n");
    ASSERT_EQ(Send("m3u " + Path("first.m3u").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(300); }, 30));
    ASSERT_EQ(Send("m3u " + Path("second.m3u").string()).Status, 0);
    ASSERT_TRUE(Eventually([&] { return ToneShare(Recent(BytesPerSecond / 4), 900) > 0.3; }, 30));
    QThread::msleep(500);
    const std::string recent = Recent(BytesPerSecond / 2);
    EXPECT_GT(ToneShare(recent, 900), 0.8);
    EXPECT_LT(ToneShare(recent, 300), 0.05);
}

// Relative paths are the sender's, and a file that cannot be read is refused by the sender,
// which says why and hands nothing over.
TEST_F(RemotePlay, RelativePathsAreTheSendersAndUnreadableFilesAreRefused) {
    Tone("sub/rel.wav", 300, 30);
    const TSent missing = Run({"rel.wav", "missing.wav"}, "sub");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Error.find(Path("sub/missing.wav").string()), std::string::npos)
        << missing.Error;
    QThread::msleep(1000);
    EXPECT_TRUE(Shows("ALARM", "")) << "nothing was handed over";

    EXPECT_EQ(Send("mmd rel.wav", "sub").Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 1", "rel"); }));
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 30));
}

// The answer carries the error at once; the message box comes after it.
TEST_F(RemotePlay, AnErrorIsAnsweredThenShown) {
    const auto windows = [&] {
        return RunTool("xdotool",
                       {"search", "--onlyvisible", "--pid", QString::number(chronella.processId())})
            .split('\n')
            .size();
    };
    // A file the sender can read, but no device can play.
    Text("damaged.wav", "RIFF and then nothing a wave file holds");
    const qsizetype before = windows();
    const TSent sent = Send("mmd " + Path("damaged.wav").string());
    EXPECT_EQ(sent.Status, 1);
    EXPECT_FALSE(sent.Error.empty());
    EXPECT_TRUE(Eventually([&] { return windows() > before; })) << "no message box";
}

TEST_F(RemotePlayOfADisc, ATrackFilePlaysThatTrackOfTheDisc) {
    EXPECT_EQ(Send("cda /media/cdrom/Track12.cda").Status, 0);
    // Shown before the answer, long before any other track could end and advance the order.
    EXPECT_TRUE(Eventually([&] { return ShowsTrack12(); }, 2));
    EXPECT_TRUE(Eventually([&] { return Hears(Hertz(12)); }, 30));
}

// Requests that are refused, and clients that never finish one, while a track plays: the face
// goes on showing the time and the track plays on.
TEST_F(RemotePlayOfADisc, RefusedRequestsChangeNothingThatPlays) {
    ASSERT_EQ(Send("cda Track12.cda").Status, 0);
    ASSERT_TRUE(Eventually([&] { return Hears(Hertz(12)); }, 30));
    ASSERT_TRUE(ShowsTrack12());
    const std::string socket = runtime.filePath("chronella/control").toStdString();
    auto connect = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.c_str());
        while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            QThread::msleep(1);
        return fd;
    };
    auto clients = std::async(std::launch::async, [&] {
        std::vector<int> held; // silent, and half a line
        for (int i = 0; i < 20; ++i) {
            held.push_back(connect());
            if (i % 2)
                send(held.back(), "execute mmd /x", 14, MSG_NOSIGNAL);
        }
        // Garbage, a NUL byte, a word in capitals, half a line closed, and a 10 MB line.
        const std::string huge = "execute mmd /" + std::string(10 * 1024 * 1024, 'x') + "\n";
        const std::string junk[] = {"\x01\x02\xff garbage\n", std::string("execute mmd /\0x\n", 16),
                                    "EXECUTE mmd /x\n", "execute mmd /x"};
        for (int i = 0; i < 1000; ++i) {
            const int fd = connect();
            const std::string& bytes = i % 100 == 0 ? huge : junk[i % 4];
            send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            close(fd);
        }
        QThread::sleep(6); // past the deadline of the held ones
        for (int fd : held)
            close(fd);
    });
    while (clients.wait_for(std::chrono::milliseconds(700)) != std::future_status::ready) {
        EXPECT_TRUE(ShowsTheTime()) << "the face stood still";
        EXPECT_TRUE(ShowsTrack12());
        EXPECT_TRUE(Hears(Hertz(12)));
    }
    EXPECT_EQ(Send("request dde").Status, 0) << "still answering";
}

// `chronella FILE` starts a clock that plays the file, and hands the next one to it. The list
// made of several files is removed once the clock has read it, and nothing is left behind.
class RemotePlayStartedWithAList : public RemotePlay {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(temporary.isValid());
        qputenv("TMPDIR", temporary.path().toLocal8Bit()); // the clock's and the senders'
        RemotePlay::BeforeStart();
        Tone("lists/a.wav", 300, 60);
        Tone("lists/sub/b.wav", 500, 30);
        Text("lists/party.m3u", "a.wav\nsub/b.wav\n");
        Tone("e.wav", 700, 30);
        Tone("d.wav", 900, 30);
    }
    QStringList Arguments() const override { return {"lists/party.m3u", "e.wav"}; }
    void TearDown() override {
        RemotePlay::TearDown();
        qunsetenv("TMPDIR");
    }
    bool Empty(const QString& folder) const {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
            .isEmpty();
    }

    QTemporaryDir temporary;
};

TEST_F(RemotePlayStartedWithAList, FilesOnTheCommandLine) {
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 3", "a"); }, 15));
    EXPECT_TRUE(Eventually([&] { return Hears(300); }, 30));

    EXPECT_TRUE(Empty(temporary.path())) << "the list of the files given is left";

    const TSent forwarded = Run({"d.wav"});
    EXPECT_EQ(forwarded.Status, 0) << forwarded.Error;
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 4", "d"); }));
    EXPECT_TRUE(Eventually([&] { return Hears(900); }, 30));
    EXPECT_EQ(chronella.state(), QProcess::Running);
    EXPECT_EQ(Run({"e.wav", "d.wav"}).Status, 0);
    EXPECT_TRUE(Eventually([&] { return Shows("MPlayer - 1 of 2", "e"); }));
    EXPECT_TRUE(Empty(temporary.path())) << "the list of the files handed over is left";

    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu({"Up", "Return"})); // Exit
    ASSERT_TRUE(chronella.waitForFinished(10000));
    EXPECT_EQ(chronella.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chronella.exitCode(), 0);
    EXPECT_TRUE(Empty(temporary.path()));
    EXPECT_TRUE(Empty(runtime.filePath("chronella"))) << "the control socket or its lock is left";
}

} // namespace
