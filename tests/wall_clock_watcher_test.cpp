// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher on a real timerfd, told of real settings of the system's clock. Each setting sets
// the clock to the time it has just read, a step back of some microseconds; without the right to
// set the clock the test is skipped.
#include "platform/wall_clock_watcher.h"

#include <cerrno>
#include <ctime>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Runs the event loop until `count` notices have come, or for `ms` milliseconds.
bool NoticesBecome(const int& notices, int count, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (notices < count && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return notices == count;
}

int SetClockToItself() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return clock_settime(CLOCK_REALTIME, &now) == 0 ? 0 : errno;
}

TEST(WallClockWatcher, TellsOfEverySettingOfTheClockAndOfNothingElse) {
    static int argc = 1;
    static char name[] = "wall_clock_watcher_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    int notices = 0;
    const WallClockWatcher watcher([&notices] { ++notices; });
    ASSERT_TRUE(watcher.Watching());

    EXPECT_FALSE(NoticesBecome(notices, 1, 300)) << "a notice with the clock left alone";
    if (const int error = SetClockToItself(); error == EPERM)
        GTEST_SKIP() << "may not set the clock";
    else
        ASSERT_EQ(error, 0);
    EXPECT_TRUE(NoticesBecome(notices, 1, 5000)) << "the first setting";
    ASSERT_EQ(SetClockToItself(), 0);
    EXPECT_TRUE(NoticesBecome(notices, 2, 5000)) << "a second setting, after the first notice";
}

} // namespace
