// SPDX-License-Identifier: GPL-3.0-or-later
// The clock modes on their own: a clock the test sets, recording alert services and a host
// that records what the modes ask it to show.
#pragma once

#include "tests/fake_alert_services.h"
#include "tests/fake_clock.h"
#include "tests/fake_desktop_notifier.h"
#include "tests/fake_sleep_services.h"
#include "timekeeping/alerts.h"
#include "timekeeping/bleep_int.h"
#include "timekeeping/timekeeping_host.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

struct TShownTime {
    TClockTime Time;
    std::uint8_t Style;
    friend bool operator==(const TShownTime&, const TShownTime&) = default;
};

class RecordingTimekeepingHost final : public TimekeepingHost {
public:
    void DrawAlarmSymbol(bool on) override { AlarmSymbols.push_back(on); }
    void DrawSmallDisplay(TClockTime time, std::uint8_t style) override {
        Shown.push_back({time, style});
    }
    void UpdateModeLabels() override { ++LabelUpdates; }
    void CallEventsRunner(std::function<void()> ran) override {
        ++EventsRunnerCalls;
        if (RunnerPresent)
            ran();
    }
    // The reminders of every day are at ReminderMinutes (in order); each showing is recorded.
    std::optional<int> NextTimedReminder(const TLocalTime&, int after) override {
        for (int minute : ReminderMinutes)
            if (minute > after)
                return minute;
        return std::nullopt;
    }
    void ShowTimedReminders(const TLocalTime& day, int after, int upTo) override {
        ShownReminders.push_back({day.Day, after, upTo});
    }
    void MissTimedReminders(const TLocalTime& day, int after, int upTo) override {
        MissedReminders.push_back({day.Day, after, upTo});
    }

    std::vector<bool> AlarmSymbols;
    std::vector<TShownTime> Shown;
    int LabelUpdates = 0;
    int EventsRunnerCalls = 0;
    bool RunnerPresent = false;
    std::vector<int> ReminderMinutes;
    struct TShowing {
        int Day, After, UpTo;
        friend bool operator==(const TShowing&, const TShowing&) = default;
    };
    std::vector<TShowing> ShownReminders;
    std::vector<TShowing> MissedReminders;
};

class TimekeepingTest : public ::testing::Test {
protected:
    TimekeepingTest() { clock.Set(2025, 3, 1, 9, 5, 7); }

    FakeClock clock;
    RecordingToneService tones;
    FakeTicks ticks;
    BleepInt bleep{&tones, nullptr, ticks, [] {}};
    RecordingWavePlayer wave;
    CountingShutdown shutdown;
    RecordingNotifier notifier;
    RecordingNotifier spoken; // what a screen reader is given
    RecordingSleep sleep;
    TAlerts alerts{wave, bleep, shutdown, notifier, spoken, sleep};
    RecordingTimekeepingHost host;
};
