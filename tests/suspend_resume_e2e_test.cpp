// SPDX-License-Identifier: GPL-3.0-or-later
// The real program while its wall clock jumps by hours, as it does to a program that runs across
// a suspend and resume (or when the clock is set by hand), with real time going on unchanged:
// the face follows at once, the alarm sounds on resume only when it is a little late and is
// otherwise listed as missed, the snooze rings it again, the gong sounds once at most, the
// stopwatch and the countdown measure only the time that really passed, and a file or a disc
// track that plays goes on playing. A stand-in logind on a private system bus sends the suspend and
// the resume and shows the inhibitor locks; a stand-in notification server shows the notices and
// chooses their actions.
#include "tests/remote_play.h"
#include "tests/shifted_wall_clock.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace {

using namespace remote_play;

constexpr int kAlarmHertz = 600, kGongHertz = 900, kTimerHertz = 1200;
// The clock buttons' "SET", on the bar under the display.
constexpr QPoint kSet(81, 64);

const QString kSleepLock = "Inhibit what=sleep who=Chronella why=Sets the wake-up time for the "
                           "alarm and the countdown mode=delay";
const QString kIdleLock =
    "Inhibit what=idle who=Chronella why=An alarm or the countdown is sounding mode=block";
const QString kNotify = "Notify app=Chronella replaces=0 icon=chronella ";

class SuspendResume : public RemotePlay {
protected:
    void BeforeRecording() override {
        ASSERT_TRUE(desktop.StartSessionBus());
        ASSERT_TRUE(desktop.StartSystemBus(FAKE_LOGIND));
        ASSERT_TRUE(StartStandIn(notices, FAKE_NOTIFICATION_SERVER, desktop.SessionBus(), "plain"));
        Tone("alarm.wav", kAlarmHertz, 30);
        Tone("gong.wav", kGongHertz, 0.5);
        Tone("timer.wav", kTimerHertz, 0.5);
        const auto wave = [&](const char* key, const char* file) {
            return std::string(key) + "=On," + Path(file).string() + "\r\n";
        };
        Text("clock.ini", "[Common]\r\nAlarm=10,30\r\nTimer=0,5\r\n[Wave Files]\r\n" +
                              wave("AlarmWave", "alarm.wav") + wave("GongWave", "gong.wav") +
                              wave("TimerWave", "timer.wav"));
        SetClock(10, 20, 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        wallClock.AddTo(environment);
        chronella.setProcessEnvironment(environment);
    }
    void TearDown() override {
        RemotePlay::TearDown();
        notices.kill();
        notices.waitForFinished();
    }

    // A helper's next line, within `seconds`; empty when none came.
    static QString NextLine(QProcess& helper, int seconds = 10) {
        QElapsedTimer waited;
        waited.start();
        while (!helper.canReadLine() && waited.elapsed() < seconds * 1000)
            helper.waitForReadyRead(100);
        return QString::fromUtf8(helper.readLine().trimmed());
    }
    static void Tell(QProcess& helper, const char* line) {
        helper.write(line);
        helper.waitForBytesWritten();
    }
    // Arms the alarm with "SET" in the Alarm mode.
    void ArmTheAlarm() {
        Mouse(kSet, {"click", "1"});
        ASSERT_TRUE(Eventually([&] { return Grab().pixel(95, 5) == qRgb(0, 0, 0); }))
            << "the alarm symbol does not show";
        // The alarm knows the time it was armed at from its first check, on the next tick, a
        // second away at most: the computer sleeps after that.
        QThread::msleep(1100);
    }
    // The computer sleeps while the wall clock moves to this time.
    void SleepUntil(int hour, int minute) {
        Tell(logind, "sleep\n");
        ASSERT_EQ(NextLine(logind), "released sleep");
        SetClock(hour, minute, 0);
        Tell(logind, "resume\n");
        ASSERT_EQ(NextLine(logind), kSleepLock) << "the lock is not taken again";
    }

    void SetClock(int hour, int minute, int second) { wallClock.Set(hour, minute, second); }

    // The face shows the program's wall-clock time, give or take the second being drawn.
    bool ShowsTheShiftedTime() const {
        const QImage image = Seen();
        const ReadFace face =
            ReadFaceDigits([&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); });
        for (const time_t shown :
             {time(nullptr) + wallClock.Offset(), time(nullptr) + wallClock.Offset() - 1}) {
            tm local{};
            localtime_r(&shown, &local);
            if (face.Hour == local.tm_hour && face.Minute == local.tm_min &&
                face.Second == local.tm_sec)
                return true;
        }
        return false;
    }

    // Which tenths of a second of the recording, from `from` bytes on, carry this tone.
    std::vector<bool> TenthsWithTone(int hertz, std::size_t from = 0) const {
        const std::string raw = ReadWholeFile(Path("monitor.raw"));
        const std::size_t tenth = BytesPerSecond / 10;
        std::vector<bool> tenths;
        for (std::size_t at = from; at + tenth <= raw.size(); at += tenth)
            tenths.push_back(ToneShare(raw.substr(at, tenth), hertz) > 0.5);
        return tenths;
    }
    // How many times a sound of this tone began in the whole recording.
    int Bursts(int hertz) const {
        const std::vector<bool> tenths = TenthsWithTone(hertz);
        int bursts = 0;
        for (std::size_t i = 0; i < tenths.size(); ++i)
            bursts += tenths[i] && (i == 0 || !tenths[i - 1]);
        return bursts;
    }
    std::size_t Recorded() const { return fs::file_size(Path("monitor.raw")) / 4 * 4; }

    // The secondary display's first two pairs of digits: hours and minutes of a time of an hour
    // or more, minutes and seconds of a shorter one.
    struct TPairs {
        int First = -1, Second = -1;
    };
    TPairs Pairs() const {
        const auto pairs = SecondaryDisplayPairs(Seen());
        return pairs ? TPairs{(*pairs)[0], (*pairs)[1]} : TPairs{};
    }

    // What plays goes on across a jump of five hours: the sound has no gap, and the position shown
    // moves on from where it was by seconds.
    void ExpectPlaysOnAcrossAJump(int hertz) {
        ASSERT_TRUE(Eventually([&] { return Hears(hertz); }, 30));
        // The display follows the players on the slow tick: until then it may still show the
        // place in the sound played before.
        QThread::msleep(3000);
        int before = -1;
        ASSERT_TRUE(Eventually(
            [&] {
                before = SecondaryDisplaySeconds(Seen());
                return before >= 2 && before < 10; // of this sound, not of one before
            },
            30))
            << before;

        const std::size_t beforeTheJump = Recorded();
        SetClock(15, 20, 0);
        QThread::sleep(3);
        const std::vector<bool> tenths = TenthsWithTone(hertz, beforeTheJump);
        EXPECT_EQ(std::count(tenths.begin(), tenths.end(), false), 0) << "a gap in the sound";
        EXPECT_TRUE(ShowsTheShiftedTime());
        const int after = SecondaryDisplaySeconds(Seen());
        EXPECT_GT(after, before) << "the position stands still";
        EXPECT_LT(after, before + 30) << "the position is off";
    }

    ShiftedWallClock wallClock{Path("faketime")};
    QProcess notices;
    QProcess& logind = desktop.Logind(); // on the system bus
};

// Asleep over the alarm's time and woken three minutes after it: the alarm rings at the resume,
// with its notice, and the computer is kept from an idle suspend while it sounds. Snooze in the
// notice silences it, the display shows until when, and it rings again then.
TEST_F(SuspendResume, ThreeMinutesLateTheAlarmRingsAndSnoozes) {
    ASSERT_EQ(NextLine(logind), kSleepLock) << "no lock at start";
    ASSERT_NO_FATAL_FAILURE(ArmTheAlarm());
    ASSERT_NO_FATAL_FAILURE(SleepUntil(10, 33));
    EXPECT_TRUE(Eventually([&] { return ShowsTheShiftedTime(); }, 4)) << "the face lags";
    EXPECT_TRUE(Eventually([&] { return Hears(kAlarmHertz); }, 10)) << "no alarm";
    EXPECT_EQ(NextLine(notices), kNotify + "summary=Alarm 10:30 body= actions=default,Show the "
                                           "clock,snooze,Snooze,stop,Stop urgency=2 timeout=0");
    EXPECT_EQ(NextLine(logind), kIdleLock);

    Tell(notices, "invoke 1 snooze\n");
    EXPECT_TRUE(Eventually([&] { return SilentForASecond(); }, 5)) << "the sound goes on";
    EXPECT_EQ(NextLine(notices), kNotify + "summary=Alarm 10:30 snoozed until 10:38 body= "
                                           "actions=default,Show the clock,stop,Stop urgency=1 "
                                           "timeout=0");
    EXPECT_EQ(NextLine(logind), "released idle");
    EXPECT_TRUE(Eventually([&] {
        const TPairs shown = Pairs();
        return shown.First == 10 && shown.Second == 38;
    })) << "the display does not show the snooze";

    SetClock(10, 38, 20);
    EXPECT_TRUE(Eventually([&] { return Bursts(kAlarmHertz) == 2; }, 10)) << "no second ring";
    EXPECT_TRUE(NextLine(notices).startsWith(kNotify + "summary=Alarm 10:30 body="));
}

// Three hours asleep: the alarm does not sound, one notice says it was missed. A jump over hours
// into a lower minute gongs once, not once per hour jumped over. Set back over the alarm's time,
// the clock passes it again without sounding it that day.
TEST_F(SuspendResume, ThreeHoursLateTheAlarmIsMissedAndTheGongSoundsOnce) {
    ASSERT_EQ(NextLine(logind), kSleepLock);
    ASSERT_NO_FATAL_FAILURE(ArmTheAlarm());
    ASSERT_NO_FATAL_FAILURE(SleepUntil(13, 30));
    EXPECT_EQ(NextLine(notices), kNotify + "summary=Missed while the computer was asleep "
                                           "body=Alarm 10:30 actions=default,Show the clock "
                                           "urgency=1 timeout=0");
    EXPECT_TRUE(Eventually([&] { return ShowsTheShiftedTime(); }, 4)) << "the face lags";

    SetClock(16, 10, 0);
    EXPECT_TRUE(Eventually([&] { return ShowsTheShiftedTime(); }, 4)) << "the face lags";
    EXPECT_TRUE(Eventually([&] { return Bursts(kGongHertz) == 1; }, 10)) << "no gong";

    SetClock(10, 29, 57);
    EXPECT_TRUE(Eventually([&] { return ShowsTheShiftedTime(); }, 4)) << "the face lags";
    QThread::sleep(6); // past 10:30 again
    EXPECT_TRUE(ShowsTheShiftedTime());
    EXPECT_EQ(Bursts(kAlarmHertz), 0);
    EXPECT_EQ(Bursts(kGongHertz), 1);
    EXPECT_EQ(NextLine(notices, 1), "") << "another notice";
}

// Both started before a jump of thirteen hours, the countdown for five minutes: each shows the
// real time since its start, in minutes and seconds.
TEST_F(SuspendResume, TheStopwatchAndTheCountdownKeepRealTime) {
    // The real time since just before and just after a click of "SET" in this mode: how long
    // what it started has run, at most and at least.
    struct TRun {
        QElapsedTimer AtMost, AtLeast;
    };
    const auto start = [&](const QStringList& menuKeys, TRun& run) {
        ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu(menuKeys));
        run.AtMost.start();
        Mouse(kSet, {"click", "1"});
        run.AtLeast.start();
    };
    const QStringList stopwatchMode = {"Down", "Down", "Return"};
    TRun stopwatch, countdown;
    ASSERT_NO_FATAL_FAILURE(start(stopwatchMode, stopwatch));
    ASSERT_NO_FATAL_FAILURE(start({"Down", "Down", "Down", "Return"}, countdown));
    ASSERT_TRUE(Eventually([&] { return Pairs().First == 4; })) << "the countdown does not run";

    SetClock(23, 20, 0);
    QThread::sleep(3);
    EXPECT_TRUE(ShowsTheShiftedTime());
    const TPairs left = Pairs();
    const int leftSeconds = left.First * 60 + left.Second;
    EXPECT_LE(leftSeconds, 300 - countdown.AtLeast.elapsed() / 1000 + 1) << leftSeconds;
    EXPECT_GE(leftSeconds, 300 - countdown.AtMost.elapsed() / 1000 - 2) << leftSeconds;
    EXPECT_EQ(Bursts(kTimerHertz), 0) << "the countdown ran out";

    ASSERT_NO_FATAL_FAILURE(ChooseFromModeMenu(stopwatchMode));
    ASSERT_TRUE(
        Eventually([&] { return WindowLabelMap(Seen(), kModeLabel) == CaptionMap("STOPWT"); }));
    // The display shows what the countdown left on it until the stopwatch's next second.
    const int before = Pairs().Second;
    TPairs shown{};
    EXPECT_TRUE(Eventually([&] {
        shown = Pairs();
        return shown.Second != before;
    })) << "the stopwatch does not run";
    const int ran = shown.First * 60 + shown.Second;
    EXPECT_LE(ran, stopwatch.AtMost.elapsed() / 1000) << ran;
    EXPECT_GE(ran, stopwatch.AtLeast.elapsed() / 1000 - 2) << ran;
}

TEST_F(SuspendResume, AFileGoesOnPlayingAcrossTheJump) {
    const struct {
        const char* Name;
        const char* File;
        int Hertz;
    } cases[] = {{"a wave file", "song.wav", 440}, {"an MP3", "song.mp3", 660}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetClock(10, 20, 0);
        if (std::string(c.File).ends_with(".mp3"))
            Mp3(c.File, c.Hertz, 40);
        else
            Tone(c.File, c.Hertz, 40);
        ASSERT_EQ(Send("mmd " + Path(c.File).string()).Status, 0);
        ExpectPlaysOnAcrossAJump(c.Hertz);
    }
}

class SuspendResumeWithADisc : public SuspendResume {
protected:
    void BeforeRecording() override {
        SuspendResume::BeforeRecording();
        WriteCdImage(Path("disc.cue"), {{40 * 75, 550}});
    }
    QStringList Arguments() const override {
        return {"--cd-image", QString(Path("disc.cue").c_str())};
    }
};

TEST_F(SuspendResumeWithADisc, ATrackGoesOnPlayingAcrossTheJump) {
    ASSERT_EQ(Send("cda Track01.cda").Status, 0);
    ExpectPlaysOnAcrossAJump(550);
}

} // namespace
