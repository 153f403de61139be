// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_notifier.h"
#include "tests/private_bus.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {

// Each test runs its own dbus-daemon with a stand-in notification server; the desktop's own
// session bus is never used.
class DesktopNotifierTest : public BusServiceTest {
protected:
    // The argument picks how the server presents itself: "markup" for one that takes markup in
    // bodies, "plain" for one that does not. Call this before Open, which connects to the bus at
    // address.
    void StartServer(const char* markup) { StartService(FAKE_NOTIFICATION_SERVER, markup); }
    // The callbacks capture the fixture and count into stops, snoozes and activations, so a test
    // sees an action only through these members. They run while events are processed, and the
    // notifier must not outlive the fixture.
    std::unique_ptr<DesktopNotifier> Open() {
        return OpenDesktopNotifier({[this](bool ofAlarm) { stops.push_back(ofAlarm); },
                                    [this] { ++snoozes; }, [this] { ++activations; }},
                                   address);
    }
    // The server's next line, the event loop running meanwhile.
    std::string NextCall() {
        // Each try waits at most 10 ms for output and then lets the event loop turn, since the
        // notifier needs it for its bus traffic. The outcome is not checked here: without a full
        // line, readLine returns whatever has come, and the caller's comparison fails.
        RunEventsUntil([this] {
            service.waitForReadyRead(10);
            return service.canReadLine();
        });
        return service.readLine().trimmed().toStdString();
    }
    // The line must end in a newline. On return it has been handed to the server process, but its
    // effect comes back over the bus later, so a test has to run events before looking at the
    // counters.
    void Tell(const char* line) {
        service.write(line);
        service.waitForBytesWritten();
    }

    std::vector<bool> stops; // whether each Stop was on an alarm's notice
    int snoozes = 0;
    int activations = 0;
};

TEST_F(DesktopNotifierTest, EachNoticeIsOneNotifyWithItsTextsUrgencyAndActions) {
    struct Case {
        const char* Server;
        const char* ReminderBody; // as the server receives it
    };
    // The same three notices go to both servers. Only the reminder has special characters in its
    // body, and they arrive escaped at the markup server and unchanged at the plain one.
    for (const Case& c : {Case{"markup", "&lt;b&gt;Tea&lt;/b&gt; &amp; cake"},
                          Case{"plain", "<b>Tea</b> & cake"}}) {
        SCOPED_TRACE(c.Server);
        StartServer(c.Server);
        auto notifier = Open();
        // With its flags set, the alarm carries Snooze and Stop beside the default action. The
        // reminder below, with a single false, carries the default action alone.
        const TDesktopNotice alarm{"Alarm 07:30", "",   TDesktopNotice::Urgency::Critical,
                                   true,          true, true};
        notifier->Notify(alarm);
        notifier->Notify(
            {"Reminder 09:00", "<b>Tea</b> & cake", TDesktopNotice::Urgency::Normal, false});
        notifier->Notify(alarm); // the next day's alarm replaces nothing
        // Shared by all three expected lines. replaces=0 asks for a new notification each time, so
        // the third notice must not take over the first one's id.
        const std::string fixed = "Notify app=Chronella replaces=0 icon=chronella ";
        // Actions come in pairs of key and label, as in "snooze,Snooze". The key is what comes
        // back when the button is pressed. Urgency 2 is critical and 1 is normal; timeout 0 keeps
        // the notice until it is closed.
        EXPECT_EQ(NextCall(), fixed + "summary=Alarm 07:30 body= actions=default,Show the "
                                      "clock,snooze,Snooze,stop,Stop urgency=2 timeout=0");
        EXPECT_EQ(NextCall(), fixed + "summary=Reminder 09:00 body=" + c.ReminderBody +
                                  " actions=default,Show the clock urgency=1 timeout=0");
        EXPECT_EQ(NextCall(), fixed + "summary=Alarm 07:30 body= actions=default,Show the "
                                      "clock,snooze,Snooze,stop,Stop urgency=2 timeout=0");
        // The notifier goes before its server does, and the process must have ended before the
        // next pass, because a running QProcess cannot be started again.
        notifier.reset();
        service.kill();
        service.waitForFinished();
    }
}

TEST_F(DesktopNotifierTest, ActionsCountOnlyOnThisProgramsNoticesWhileTheyAreShown) {
    StartServer("markup");
    auto notifier = Open();
    notifier->Notify({"Alarm 07:30", "", TDesktopNotice::Urgency::Critical, true, true, true});
    ASSERT_TRUE(NextCall().starts_with("Notify")); // id 1
    Tell("invoke 1 snooze\n");
    ASSERT_TRUE(RunEventsUntil([this] { return snoozes == 1; }));
    Tell("invoke 1 stop\n");
    ASSERT_TRUE(RunEventsUntil([this] { return stops.size() == 1; }));
    // Nothing can be waited for when an action is to be ignored, so the default action on notice 1
    // is sent last. Once it has arrived, the two for id 7 have been dealt with, and the counters
    // can be compared.
    Tell("invoke 7 stop\n"); // another program's notice
    Tell("invoke 7 snooze\n");
    Tell("invoke 1 default\n");
    ASSERT_TRUE(RunEventsUntil([this] { return activations == 1; }));
    EXPECT_EQ(stops, std::vector<bool>{true});
    EXPECT_EQ(snoozes, 1);

    Tell("close 1\n");
    // Were id 1 still known after closing, this would add a second true to stops, and the last
    // comparison would fail.
    Tell("invoke 1 stop\n"); // closed: no longer this program's
    notifier->Notify({"Countdown 05:00 ended", "", TDesktopNotice::Urgency::Normal, true});
    ASSERT_TRUE(NextCall().starts_with("Notify")); // id 2
    Tell("invoke 2 stop\n");
    Tell("invoke 2 default\n");
    // The count runs on from the first notice, so 2 means one activation from each. It also closes
    // the sequence, as the Stop on notice 2 was sent before it.
    ASSERT_TRUE(RunEventsUntil([this] { return activations == 2; }));
    EXPECT_EQ(stops, (std::vector<bool>{true, false})) << "the countdown's Stop is not the alarm's";
}

// No bus at the given address, and no session bus at all: the notice is dropped at once and
// nothing is printed.
TEST_F(DesktopNotifierTest, WithoutABusNothingIsShownOrPrinted) {
    const std::string folder = std::filesystem::temp_directory_path() / "chronella-no-bus";
    std::filesystem::create_directories(folder);
    // Without the address variable the session bus is looked for at "bus" in the runtime folder.
    // Pointing that at a folder without a socket keeps the lookup away from the desktop's real
    // bus.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::testing::internal::CaptureStderr();
    // The first pass names a socket that does not exist; the second gives no address and leaves
    // the notifier to look for the session bus.
    for (const std::optional<std::string>& noBus :
         {std::optional<std::string>("unix:path=" + folder + "/bus"),
          std::optional<std::string>()}) {
        auto notifier = OpenDesktopNotifier({}, noBus);
        notifier->Notify({"Alarm 07:30", "", TDesktopNotice::Urgency::Critical, true});
        // A second notice shows that the failure stays silent on later calls too, not just on the
        // first.
        notifier->Notify({"Alarm 07:30", "", TDesktopNotice::Urgency::Critical, true});
        // Gives work queued by the notifier a chance to run, and to print, before stderr is read.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The limit is 200 UTF-16 units: 200 pass whole, while 201 become 199 and an ellipsis, which is
// 200 again. Text is cut before it is escaped, so an entity is never split.
TEST(NoticeBodyTextTest, MarkupIsEscapedAndLongTextsAreCut) {
    // With 198 letters before it, the clef fills units 199 and 200. Keeping 199 units would leave
    // half of it, so only the 198 letters stay.
    const std::string clef = "\xF0\x9D\x84\x9E"; // one character, two UTF-16 units
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string Text;
        bool Markup;
        std::string Sent;
    } cases[] = {
        {"<b>bold</b> & \"quoted\"", true, "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;"},
        {"<b>bold</b> & more", false, "<b>bold</b> & more"},
        {std::string(200, 'x'), true, std::string(200, 'x')},
        {std::string(201, 'x'), true, std::string(199, 'x') + ellipsis},
        {std::string(300, '&'), true,
         [] {
             std::string escaped;
             // 199 ampersands survive the cut and each grows to five characters, so what is sent
             // may be far longer than 200.
             for (int i = 0; i < 199; ++i)
                 escaped += "&amp;";
             return escaped;
         }() +
             ellipsis},
        // The cut falls inside the clef: the whole character goes.
        {std::string(198, 'x') + clef + "yy", true, std::string(198, 'x') + ellipsis},
        {"caf\xE9", true, "caf\xEF\xBF\xBD"}, // not UTF-8: replaced
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeBodyText(c.Text, c.Markup), c.Sent) << c.Text.substr(0, 40);
}

} // namespace
