// SPDX-License-Identifier: GPL-3.0-or-later
// The system clock under a running event loop follows its zone file as it is changed in the ways
// zones are changed: replaced by a rename, rewritten in place, replaced by a link; the watcher's
// handler is told each time, and reads the new zone.
#include "platform/clock_source.h"
#include "platform/time_zone_watcher.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

namespace fs = std::filesystem;

namespace {

const fs::path kZones = "/usr/share/zoneinfo/Etc";

// Minutes the system clock's local time is ahead of UTC, 0 to 1439.
int LocalOffsetMinutes() {
    for (;;) {
        const time_t before = time(nullptr);
        const TLocalTime local = SystemClock().Now();
        const time_t after = time(nullptr);
        if (before != after) {
            continue; // a second boundary between the readings
        }
        tm utc{};
        gmtime_r(&before, &utc);
        const int difference = (local.Hour - utc.tm_hour) * 60 + local.Minute - utc.tm_min;
        return (difference + 1440) % 1440;
    }
}

// Runs the event loop until the clock is offsetMinutes ahead of UTC; gives up after 10 s so a
// failure ends the test rather than hanging it.
bool LocalTimeBecomes(int offsetMinutes) {
    for (int i = 0; i < 1000; ++i) {
        QCoreApplication::processEvents();
        if (LocalOffsetMinutes() == offsetMinutes)
            return true;
        QThread::msleep(10);
    }
    return false;
}

struct ZoneVariable {
    const char* Name;
    std::string Tz, TzDir; // "%" stands for the folder of the zone file
};

void PrintTo(const ZoneVariable& variable, std::ostream* out) {
    *out << variable.Name;
}

class TimeZoneWatcherTest : public ::testing::TestWithParam<ZoneVariable> {
protected:
    void SetUp() override {
        if (!fs::exists(kZones / "GMT-5"))
            GTEST_SKIP() << "needs the system's zone files";
        zone_ = dir_.filePath("Zone").toStdString();
        fs::copy_file(kZones / "UTC", zone_);
        const auto expand = [this](std::string text) {
            if (const auto at = text.find('%'); at != std::string::npos)
                text.replace(at, 1, dir_.path().toStdString());
            return text;
        };
        setenv("TZ", expand(GetParam().Tz).c_str(), 1);
        if (!GetParam().TzDir.empty())
            setenv("TZDIR", expand(GetParam().TzDir).c_str(), 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        unsetenv("TZDIR");
        tzset();
    }

    QTemporaryDir dir_;
    std::string zone_;
};

TEST_P(TimeZoneWatcherTest, LocalTimeFollowsItsZoneFileAsItChanges) {
    static int argc = 1;
    static char name[] = "time_zone_watcher_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    std::vector<int> told; // the offset the handler read, at each call
    const TimeZoneWatcher watcher([&told] { told.push_back(LocalOffsetMinutes()); });
    ASSERT_EQ(LocalOffsetMinutes(), 0);
    const auto lastTold = [&](int offset) { return !told.empty() && told.back() == offset; };

    const std::string next = zone_ + ".new";
    fs::copy_file(kZones / "GMT-5", next); // five hours east of UTC
    fs::rename(next, zone_);
    EXPECT_TRUE(LocalTimeBecomes(5 * 60)) << "after a rename";
    EXPECT_TRUE(lastTold(5 * 60));

    fs::copy_file(kZones / "GMT+3", zone_, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(LocalTimeBecomes(21 * 60)) << "after writing in place";
    EXPECT_TRUE(lastTold(21 * 60));

    fs::create_symlink(kZones / "GMT-1", next);
    fs::rename(next, zone_);
    EXPECT_TRUE(LocalTimeBecomes(60)) << "after a link put in place";
    EXPECT_TRUE(lastTold(60));

    fs::copy_file(kZones / "GMT-5", zone_ + ".old");
    fs::remove(zone_);
    fs::create_symlink(zone_ + ".old", zone_);
    EXPECT_TRUE(LocalTimeBecomes(5 * 60)) << "after deleting and linking";
    EXPECT_TRUE(lastTold(5 * 60));
}

INSTANTIATE_TEST_SUITE_P(ZoneNamedBy, TimeZoneWatcherTest,
                         ::testing::Values(ZoneVariable{"Path", "%/Zone", ""},
                                           ZoneVariable{"ColonPath", ":%/Zone", ""},
                                           ZoneVariable{"NameInTzDir", "Zone", "%"}),
                         [](const auto& test) { return std::string(test.param.Name); });

} // namespace
