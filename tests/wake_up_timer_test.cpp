// SPDX-License-Identifier: GPL-3.0-or-later
// Real timerfds: the clock each timer is set on and the moment it is set to, read back from the
// kernel's own account of the descriptor; a timer that fires on the event loop; and the plain
// clocks when the process may not wake the computer (the test runs as root, and a child drops
// the capability).
#include "platform/wake_up_timer.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>

namespace {

using Kind = WakeUpTimer::TClockKind;

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "wake_up_timer_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// What /proc/self/fdinfo says of the process's one timerfd.
struct TTimerInfo {
    int ClockId = -1;
    unsigned SettimeFlags = 0;
    double SecondsLeft = -1; // it_value: the time to the expiry
};

std::optional<TTimerInfo> OnlyTimerFd() {
    std::optional<TTimerInfo> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream file(entry.path());
        TTimerInfo info;
        bool timer = false;
        for (std::string line; std::getline(file, line);) {
            long seconds = 0, nanoseconds = 0;
            if (std::sscanf(line.c_str(), "clockid: %d", &info.ClockId) == 1)
                timer = true;
            std::sscanf(line.c_str(), "settime flags: %o", &info.SettimeFlags);
            if (std::sscanf(line.c_str(), "it_value: (%ld, %ld)", &seconds, &nanoseconds) == 2)
                info.SecondsLeft = double(seconds) + double(nanoseconds) / 1e9;
        }
        if (timer) {
            EXPECT_FALSE(found) << "more than one timerfd";
            found = info;
        }
    }
    return found;
}

std::int64_t Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t Now(Kind kind) {
    return Milliseconds(kind == Kind::Wall ? CLOCK_REALTIME : CLOCK_BOOTTIME);
}

TEST(WakeUpTimer, IsSetOnItsClockAtTheMomentGiven) {
    App();
    const struct {
        const char* Name;
        Kind Clock;
        bool Wake;
        int ClockId;
        unsigned Flags;
    } cases[] = {
        {"an alarm", Kind::Wall, true, CLOCK_REALTIME_ALARM, 03},
        {"a countdown", Kind::Boot, true, CLOCK_BOOTTIME_ALARM, 01},
        {"an alarm that may not wake", Kind::Wall, false, CLOCK_REALTIME, 03},
        {"a countdown that may not wake", Kind::Boot, false, CLOCK_BOOTTIME, 01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<WakeUpTimer> timer = OpenWakeUpTimer(c.Clock, c.Wake, [] {});
        EXPECT_EQ(timer->Wakes(), c.Wake);
        timer->SetAt(Now(c.Clock) + 600'000);
        const std::optional<TTimerInfo> info = OnlyTimerFd();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ClockId, c.ClockId);
        EXPECT_EQ(info->SettimeFlags, c.Flags) << "absolute, and told of a wall clock set";
        EXPECT_NEAR(info->SecondsLeft, 600, 2);
    }
}

TEST(WakeUpTimer, FiresOnTheEventLoopAtItsMomentAtOnceForOnePastAndNotWhenCancelled) {
    App();
    for (const Kind kind : {Kind::Wall, Kind::Boot}) {
        int fired = 0;
        const std::unique_ptr<WakeUpTimer> timer =
            OpenWakeUpTimer(kind, true, [&fired] { ++fired; });
        const std::int64_t at = Now(kind) + 200;
        timer->SetAt(at);
        while (fired == 0 && Now(kind) < at + 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_EQ(fired, 1);
        EXPECT_GE(Now(kind), at) << "fired early";

        timer->SetAt(Now(kind) - 60'000);
        for (int i = 0; i < 100 && fired == 1; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_EQ(fired, 2) << "a moment past";
        QThread::msleep(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(fired, 2) << "fired again";

        timer->SetAt(Now(kind) + 100);
        timer->Cancel();
        QThread::msleep(300);
        QCoreApplication::processEvents();
        EXPECT_EQ(fired, 2) << "fired after it was cancelled";
    }
}

// Without CAP_WAKE_ALARM the timers fall back to the clocks that do not wake, and the reason is
// given to the user. The child reports in its exit status.
TEST(WakeUpTimer, WithoutThePermissionToWakeTheTimersStillFire) {
    App();
    ASSERT_EQ(geteuid(), 0u) << "the test drops a capability it must have";
    const TWakeUpSupport support = WakeUpSupport(); // with it: only a hardware clock may lack
    EXPECT_EQ(support.Wakes, support.Reason.empty()) << support.Reason;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        syscall(SYS_capget, &header, data);
        data[CAP_TO_INDEX(CAP_WAKE_ALARM)].effective &= ~CAP_TO_MASK(CAP_WAKE_ALARM);
        data[CAP_TO_INDEX(CAP_WAKE_ALARM)].permitted &= ~CAP_TO_MASK(CAP_WAKE_ALARM);
        if (syscall(SYS_capset, &header, data) != 0)
            _exit(10);
        const TWakeUpSupport without = WakeUpSupport();
        if (without.Wakes || without.Reason.find("CAP_WAKE_ALARM") == std::string::npos)
            _exit(11);
        const std::unique_ptr<WakeUpTimer> timer = OpenWakeUpTimer(Kind::Wall, true, [] {});
        timer->SetAt(Now(Kind::Wall) + 600'000);
        const std::optional<TTimerInfo> info = OnlyTimerFd();
        if (timer->Wakes() || !info || info->ClockId != CLOCK_REALTIME || info->SecondsLeft < 590)
            _exit(12);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 capset failed, 11 support misreported, 12 timer";
}

} // namespace
