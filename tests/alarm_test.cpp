// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_sys.h"
#include "tests/clock_fixture.h"
#include "tests/timekeeping_fixture.h"
#include "tests/timekeeping_peer.h"
#include "tests/working_folder.h"
#include "timekeeping/alarm.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the alarm, the gong, the snooze and the day's events by handing TAlarm times of the
// test's choosing and reading back what reached the recorders for waves, tones, notices and
// shut-downs. One group calls the Check methods directly with a time and a day number; the other
// presses the buttons of the whole clock and lets it tick. An alarm is given its time and alert
// and armed, and then usually needs one tick before the alarm time and one at or after it. Where a
// test counts per step, it empties the recorders first; elsewhere the counts add up over the whole
// test.
TClockTime At(int hour, int minute, int second = 0, int hundredth = 0) {
    return {std::uint16_t(hour), std::uint16_t(minute), std::uint16_t(second),
            std::uint16_t(hundredth)};
}

// Compared call by call, so the {1, 100} entries count as well, the one after the last tone
// included. A change in the order or in the number of repeats fails the test.
const std::vector<TToneCall> AlarmPattern = {{1000, 500}, {1, 100}, {1000, 500}, {1, 100},
                                             {1000, 500}, {1, 100}, {1000, 500}, {1, 100}};
const std::vector<TToneCall> GongPattern = {{3000, 100}};

// The alarm on its own.
class AlarmTest : public TimekeepingTest {
protected:
    AlarmTest() { IniSetFileName("clock.ini"); }

    // Arms or disarms it with its read button.
    static void SetArmed(TAlarm& alarm, bool armed) {
        // The button toggles, so the state is compared first and asking for the state already held
        // clicks nothing. Every state but asArmed counts as disarmed here; in an editing state the
        // click would not arm the alarm.
        if ((alarm.AlarmState() == asArmed) != armed)
            alarm.AlarmReadClick();
    }

    // Declared before `alarm`, so it is built first and destroyed last. Both exist by the time the
    // constructor's body sets the file name.
    WorkingFolder folder;
    TAlarm alarm{clock, alerts, host};
};

// The alarm in the clock: its buttons, its symbol, the editor across modes and the events.
class AlarmInClockTest : public ClockTest {
protected:
    AlarmInClockTest() { IniSetFileName("clock.ini"); }

    WorkingFolder folder;
};

// Counted in days from 1970-01-01: 55 years of 365 days are 20075, 14 leap days make 20089 for 1
// January 2025, and 31 + 28 more days lead to 1 March.
constexpr std::int32_t kDay = 20148; // 2025-03-01, the fixture's day

// A tick sounds the alarm when the alarm time lies after the previous tick and not after this one.
// From 07:00:59.80 to 07:01:00.10 the interval holds 07:01:00.00; the next one, up to 07:01:00.40,
// no longer does.
TEST_F(AlarmTest, GoesOffOnceWhenTheClockPassesTheAlarmTime) {
    struct Step {
        TClockTime Now;
        bool Armed; // the state during this tick
        bool Fires;
        std::int32_t Day = 0; // days after the first tick's
    };
    // The day number settles the cases where a time of day comes twice. In the repeated hour 02:30
    // is passed again on the day it already sounded and stays silent, then sounds with day 1. In
    // the clock set back over midnight, 00:00 of day 1 has sounded before the step back to day 0,
    // so reaching day 1 again is silent. With more than a day between ticks only the times of day
    // count: 06:00 to 06:30 two days later does not hold 07:00, although two mornings went by.
    const struct {
        const char* Name;
        TClockTime Alarm;
        std::vector<Step> Steps;
    } cases[] = {
        {"passed between two ticks",
         At(7, 1),
         {{At(7, 0, 59, 80), true, false},
          {At(7, 1, 0, 10), true, true},
          {At(7, 1, 0, 40), true, false},
          {At(7, 2), true, false}}},
        {"a tick exactly on the alarm time",
         At(7, 1),
         {{At(7, 0, 59, 70), true, false}, {At(7, 1), true, true}, {At(7, 1, 0, 30), true, false}}},
        {"in the first hour of the day",
         At(0, 30),
         {{At(0, 29, 59, 90), true, false}, {At(0, 30, 0, 20), true, true}}},
        {"a tick exactly at midnight",
         At(0, 0),
         {{At(23, 59, 59, 80), true, false},
          {At(0, 0), true, true, 1},
          {At(0, 0, 0, 30), true, false, 1}}},
        {"missed ticks reach back across midnight",
         At(0, 15),
         {{At(23, 50), true, false}, {At(0, 20), true, true, 1}, {At(0, 30), true, false, 1}}},
        {"not on the first armed tick after start",
         At(7, 1),
         {{At(7, 1, 0, 10), true, false}, {At(7, 1, 0, 40), true, false}}},
        {"disarmed ticks do not move the interval",
         At(23, 40),
         {{At(5, 59, 59, 80), true, false},
          {At(6, 0), true, false},
          {At(12, 0), false, false},
          {At(23, 45), true, true},
          {At(23, 45, 0, 30), true, false}}},
        // Daylight saving ends: 02:00 to 03:00 comes twice.
        {"an hour gone through twice sounds once",
         At(2, 30),
         {{At(2, 29, 59, 90), true, false},
          {At(2, 30, 0, 20), true, true},
          {At(2, 59, 59, 90), true, false},
          {At(2, 0, 0, 20), true, false},
          {At(2, 29, 59, 90), true, false},
          {At(2, 30, 0, 20), true, false},
          {At(2, 29, 59, 90), true, false, 1},
          {At(2, 30, 0, 20), true, true, 1}}},
        {"a clock set back over midnight sounds once",
         At(0, 0),
         {{At(23, 59, 59, 90), true, false},
          {At(0, 0, 0, 20), true, true, 1},
          {At(23, 59, 50), true, false},
          {At(0, 0, 0, 20), true, false, 1}}},
        {"more than a day apart: the times of day",
         At(7, 0),
         {{At(6, 0), true, false}, {At(6, 30), true, false, 2}, {At(7, 0), true, true, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new alarm for each case, so that its first step really is a first tick and no day on
        // which an earlier case sounded is carried over.
        TAlarm subject(clock, alerts, host);
        subject.SetAlarmTime(c.Alarm);
        subject.SetAlarmAlert(aaWave, "");
        for (const Step& step : c.Steps) {
            // Emptied before each step, so that the count below belongs to this one tick and a
            // second sounding cannot hide behind the first.
            wave.Played.clear();
            SetArmed(subject, step.Armed);
            subject.CheckAlarm(step.Now, kDay + step.Day);
            EXPECT_EQ(wave.Played.size(), step.Fires ? 1u : 0u)
                << step.Now.Hour << ":" << step.Now.Minute << ":" << step.Now.Second << "."
                << step.Now.Hundredth;
        }
    }
}

// The first armed tick, after start or after arming, has no previous tick to reach back to; its
// interval is its own instant, so a first tick exactly on the alarm time sounds it.
TEST_F(AlarmTest, FirstArmedTickExactlyOnTheAlarmTimeGoesOff) {
    alarm.SetAlarmTime(At(7, 1));
    alarm.SetAlarmAlert(aaWave, "alarm.wav");
    SetArmed(alarm, true);
    alarm.CheckAlarm(At(7, 1), kDay);
    EXPECT_EQ(wave.Played.size(), 1u);
    // The count is not reset, so it stays at 1 only if the interval from 07:01:00.00 to
    // 07:01:00.30 leaves out its own start.
    alarm.CheckAlarm(At(7, 1, 0, 30), kDay);
    EXPECT_EQ(wave.Played.size(), 1u);
}

// Around midnight each alarm time goes off once, on the first tick at or after it.
TEST_F(AlarmTest, AroundMidnightEachAlarmTimeGoesOffOnce) {
    const struct {
        TClockTime Now;
        std::int32_t Day;
    } moments[] = {{At(23, 58, 59, 90), 0}, {At(23, 59, 0, 20), 0}, {At(23, 59, 59, 90), 0},
                   {At(0, 0, 0, 20), 1},    {At(0, 0, 59, 90), 1},  {At(0, 1, 0, 20), 1},
                   {At(0, 1, 30), 1}};
    // The ticks with index 0 and 1 lie on either side of 23:59, 2 and 3 on either side of
    // midnight, 4 and 5 on either side of 00:01. The alarm must therefore sound on the later one
    // of its pair, and the final tick at 00:01:30 must stay silent for all three.
    const struct {
        TClockTime Alarm;
        int FiresOnTick;
    } cases[] = {{At(23, 59), 1}, {At(0, 0), 3}, {At(0, 1), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Alarm.Hour) + ":" + std::to_string(c.Alarm.Minute));
        TAlarm subject(clock, alerts, host);
        subject.SetAlarmTime(c.Alarm);
        subject.SetAlarmAlert(aaWave, "");
        SetArmed(subject, true);
        for (int i = 0; i < int(std::size(moments)); ++i) {
            wave.Played.clear();
            subject.CheckAlarm(moments[i].Now, kDay + moments[i].Day);
            EXPECT_EQ(wave.Played.size(), i == c.FiresOnTick ? 1u : 0u) << "tick " << i;
        }
    }
}

// Having gone off today does not keep a newly edited alarm time from going off today.
TEST_F(AlarmTest, AnAlarmEditedAfterItWentOffGoesOffAtItsNewTime) {
    alarm.SetAlarmTime(At(2, 30));
    alarm.SetAlarmAlert(aaWave, "");
    SetArmed(alarm, true);
    alarm.CheckAlarm(At(2, 29, 59, 90), kDay);
    alarm.CheckAlarm(At(2, 30, 0, 20), kDay);
    ASSERT_EQ(wave.Played.size(), 1u);
    alarm.CheckAlarm(At(2, 0, 0, 20), kDay); // the hour again
    // Writes the new time and the editor's last digit straight into the alarm, so that a single
    // select click ends the edit and arms it, without stepping through the digits.
    TimekeepingPeer::AlarmTime(alarm) = At(2, 45);
    TimekeepingPeer::AlarmState(alarm) = asEditMinuteUnits;
    alarm.AlarmSelectClick();
    ASSERT_EQ(alarm.AlarmState(), asArmed);
    // Still the day on which 02:30 sounded. If the edit left that day marked as done, 02:45 would
    // be passed in silence and the total would stay at 1.
    alarm.CheckAlarm(At(2, 44, 59, 90), kDay);
    alarm.CheckAlarm(At(2, 45, 0, 20), kDay);
    EXPECT_EQ(wave.Played.size(), 2u);
}

TEST_F(AlarmTest, ActionsStayArmedWhateverTheOutcome) {
    const std::string longName(300, 'w');
    // The name of 300 characters is expected at the player cut to its first 254. The two shut-down
    // cases differ in whether the request is accepted: a refused one is still made exactly once,
    // brings no sound in its place and leaves the alarm armed.
    const struct {
        TAlertAction Action;
        std::string File;
        bool AcceptShutdown;
        std::vector<std::string> Played;
        std::vector<TToneCall> Tones;
        int ShutdownRequests;
    } cases[] = {
        {aaNone, "a.wav", true, {}, {}, 0},
        {aaWave, "a.wav", true, {"a.wav"}, {}, 0},
        {aaWave, longName, true, {longName.substr(0, 254)}, {}, 0},
        {aaSpeaker, "a.wav", true, {}, AlarmPattern, 0},
        {aaShutdown, "a.wav", true, {}, {}, 1},
        {aaShutdown, "a.wav", false, {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Action));
        wave.Played.clear();
        tones.Calls.clear();
        shutdown.Requests = 0;
        shutdown.Accept = c.AcceptShutdown;
        TAlarm subject(clock, alerts, host);
        subject.SetAlarmTime(At(7, 1));
        subject.SetAlarmAlert(c.Action, c.File);
        SetArmed(subject, true);
        // This earlier tick is needed: as a first tick, 07:01:00.20 would have only its own
        // instant as interval and would miss 07:01:00.00.
        subject.CheckAlarm(At(7, 0, 59, 90), kDay);
        subject.CheckAlarm(At(7, 1, 0, 20), kDay);
        EXPECT_EQ(wave.Played, c.Played);
        EXPECT_EQ(tones.Calls, c.Tones);
        EXPECT_EQ(shutdown.Requests, c.ShutdownRequests);
        EXPECT_EQ(subject.AlarmState(), asArmed);
    }
}

// Whatever the alarm does, the desktop shows that it went off; a sound can be stopped from the
// notice, and a shut-down is announced. Each time it goes off is a notice of its own.
TEST_F(AlarmTest, EachTimeItGoesOffTheDesktopIsToldWhateverTheAction) {
    using enum TDesktopNotice::Urgency;
    // Only a wave file can be stopped from the notice. A snooze is offered with every action
    // except the shut-down, which is also the only one with a text in the body.
    const struct {
        TAlertAction Action;
        bool OffersStop;
        bool OffersSnooze;
        std::string Body;
    } cases[] = {
        {aaNone, false, true, ""},
        {aaWave, true, true, ""},
        {aaSpeaker, false, true, ""},
        {aaShutdown, false, false, "The computer is being switched off."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Action));
        notifier.Notices.clear();
        TAlarm subject(clock, alerts, host);
        subject.SetAlarmTime(At(7, 30));
        subject.SetAlarmAlert(c.Action, "a.wav");
        SetArmed(subject, true);
        // 07:30 is passed once on each of two days, which gives the two notices expected below.
        // The tick at 07:30:00.50 would show a repeated notice, and the pair around midnight takes
        // the interval into the second day without passing 07:30.
        const struct {
            int Day;
            TClockTime Now;
        } steps[] = {{1, At(7, 29, 59, 90)},  {1, At(7, 30, 0, 20)}, {1, At(7, 30, 0, 50)},
                     {1, At(23, 59, 59, 90)}, {2, At(0, 0, 0, 20)},  {2, At(7, 29, 59, 90)},
                     {2, At(7, 30, 0, 20)}};
        for (const auto& step : steps) {
            // The fixture's clock is kept at the same moment as the tick handed in. Hundredths
            // times ten are thousandths, so 90 becomes 900.
            clock.Set(2025, 3, step.Day, step.Now.Hour, step.Now.Minute, step.Now.Second,
                      step.Now.Hundredth * 10);
            subject.CheckAlarm(step.Now, kDay + step.Day);
        }
        ASSERT_EQ(notifier.Notices.size(), 2u);
        for (const TDesktopNotice& notice : notifier.Notices) {
            EXPECT_EQ(notice.Summary, "Alarm 07:30");
            EXPECT_EQ(notice.Body, c.Body);
            EXPECT_EQ(notice.Level, Critical);
            EXPECT_EQ(notice.OffersStop, c.OffersStop);
            EXPECT_EQ(notice.OffersSnooze, c.OffersSnooze);
            EXPECT_TRUE(notice.OfAlarm);
        }
    }
}

// Snoozed, the alarm is silenced, says until when, shows that time in its display, and rings
// again once that time has come, across midnight too.
TEST_F(AlarmTest, ASnoozedAlarmRingsAgainAfterTheSnooze) {
    // The snooze runs from the moment it is asked for, ten seconds after the alarm time, and keeps
    // those seconds: 07:00:10 plus 5 minutes is 07:05:10, and 23:58:10 plus 5 is 00:03:10 of the
    // next day. With 1440 minutes the time of day comes out the same and only the day differs.
    const struct {
        TClockTime Alarm;
        std::uint16_t Minutes;
        TClockTime Until;
        int UntilDay; // after the alarm's day
    } cases[] = {
        {At(7, 0), 5, At(7, 5, 10), 0},
        {At(23, 58), 5, At(0, 3, 10), 1},
        {At(7, 0), 1440, At(7, 0, 10), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(HoursMinutesText(c.Alarm) + " for " + std::to_string(c.Minutes));
        wave.Played.clear();
        wave.Stops = 0;
        notifier.Notices.clear();
        TAlarm subject(clock, alerts, host);
        subject.SetAlarmTime(c.Alarm);
        subject.SetAlarmAlert(aaWave, "a.wav");
        subject.SetSnoozeMinutes(c.Minutes);
        SetArmed(subject, true);
        subject.CheckAlarm(ClockTimeSub(c.Alarm, At(0, 0, 1)), kDay);
        subject.CheckAlarm(c.Alarm, kDay);
        // AlarmSnooze is given no time and goes by the clock object, which the ticks above have
        // not moved. Without this line the end of the snooze would not match `Until`.
        clock.Set(2025, 3, 1, c.Alarm.Hour, c.Alarm.Minute, 10);
        subject.AlarmSnooze();
        EXPECT_EQ(wave.Stops, 1);
        // The first notice is the alarm's own, the second the snooze's. The second can still be
        // stopped but offers no further snooze.
        ASSERT_EQ(notifier.Notices.size(), 2u);
        EXPECT_EQ(notifier.Notices[1].Summary, "Alarm " + HoursMinutesText(c.Alarm) +
                                                   " snoozed until " + HoursMinutesText(c.Until));
        EXPECT_TRUE(notifier.Notices[1].OffersStop && notifier.Notices[1].OfAlarm);
        EXPECT_FALSE(notifier.Notices[1].OffersSnooze);
        host.Shown.clear();
        subject.DrawIdleDisplay();
        EXPECT_EQ(host.Shown, (std::vector<TShownTime>{{c.Until, 11}}));
        const std::optional<TLocalTime> end = subject.SnoozeEnd(clock.Now());
        ASSERT_TRUE(end);
        // The fixture's date is 1 March, so the day of the month less 1 is the number of days
        // after the alarm's day.
        EXPECT_EQ(end->Day - 1, c.UntilDay);
        EXPECT_EQ(ClockTimeOf(*end), c.Until);

        // One hundredth of a second early must stay silent, and the exact end must ring. The day
        // is passed along because the time of day alone cannot tell the end of a 1440-minute
        // snooze from its start.
        subject.CheckSnooze(ClockTimeSub(c.Until, At(0, 0, 0, 1)), kDay + c.UntilDay);
        EXPECT_EQ(wave.Played.size(), 1u) << "before its time";
        subject.CheckSnooze(c.Until, kDay + c.UntilDay);
        EXPECT_EQ(wave.Played.size(), 2u);
        EXPECT_EQ(notifier.Notices.back().Summary, "Alarm " + HoursMinutesText(c.Alarm));
        EXPECT_FALSE(subject.SnoozeEnd(clock.Now())) << "rings once";
    }
}

// "Stop" on the alarm's notice and disarming both end a snooze; the display shows the alarm
// time again.
TEST_F(AlarmTest, StopOrDisarmingCancelsTheSnooze) {
    // The alarm is snoozed here without having sounded and CheckAlarm is not called, so anything
    // in `wave.Played` at the end could only come from a snooze that was not cancelled.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "disarm");
        wave.Played.clear();
        TAlarm subject(clock, alerts, host);
        subject.SetAlarmTime(At(9, 5));
        subject.SetAlarmAlert(aaWave, "a.wav");
        SetArmed(subject, true);
        clock.Set(2025, 3, 1, 9, 6, 0);
        subject.AlarmSnooze();
        if (stop)
            subject.AlarmStop();
        else
            SetArmed(subject, false);
        EXPECT_FALSE(subject.SnoozeEnd(clock.Now()));
        host.Shown.clear();
        subject.DrawIdleDisplay();
        EXPECT_EQ(host.Shown, (std::vector<TShownTime>{{At(9, 5), 11}}));
        subject.CheckSnooze(At(9, 20), kDay);
        EXPECT_TRUE(wave.Played.empty());
    }
}

// A screen reader is told either way: the setting is about what the desktop shows.
TEST_F(AlarmTest, WithNotificationsOffTheAlarmSoundsAndOnlyAScreenReaderIsTold) {
    // The switch belongs to the alerts object that `alarm` was built with, so it takes effect
    // although the alarm already exists. The wave and the spoken notice must go through while the
    // desktop's list stays empty.
    alerts.SetNotifications(false);
    alarm.SetAlarmTime(At(7, 30));
    alarm.SetAlarmAlert(aaWave, "a.wav");
    SetArmed(alarm, true);
    alarm.CheckAlarm(At(7, 29, 59, 90), kDay);
    alarm.CheckAlarm(At(7, 30, 0, 20), kDay);
    EXPECT_EQ(wave.Played, std::vector<std::string>{"a.wav"});
    EXPECT_TRUE(notifier.Notices.empty());
    ASSERT_EQ(spoken.Notices.size(), 1u);
    EXPECT_EQ(spoken.Notices[0].Summary, "Alarm 07:30");
}

TEST_F(AlarmInClockTest, ReadArmsAndDisarmsButNotWhileEditing) {
    // A colour unlike the default black and the background, so the pixel shows both that the
    // symbol is drawn and that it takes its colour from the settings.
    TClockPeer::Colors(app).AlarmSymbol = 0x0000FF;
    app.readbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asArmed);
    EXPECT_EQ(app.Face().Surface().Pixel(95, 5), TColor(0x0000FF)); // the symbol's first point
    app.readbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asOff);
    EXPECT_EQ(app.Face().Surface().Pixel(95, 5), app.Colors().Background);

    // Select opens the editor at the tens of the hour; the read click that follows must neither
    // arm the alarm nor move the editor on.
    app.selectbuttonClick();
    app.readbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asEditHourTens);
}

// The same digit table serves the alarm's editor and the countdown's.
TEST_F(AlarmInClockTest, UpAndDownCycleTheSelectedDigitOnly) {
    // The tens of the hour go round 0, 1, 2 and may pass through 29:45. The units go round 0 to 9
    // below 20 and 0 to 3 from 20 on, so 23 goes up to 20 and 20 goes down to 23. The tens of the
    // minute go round 0 to 5: 08:57 goes up to 08:07. No digit carries into its neighbour.
    const struct {
        TClockTime From;
        std::uint8_t EditCode;
        bool Up;
        TClockTime To;
    } cases[] = {
        {At(19, 45), asEditHourTens, true, At(29, 45)},
        {At(29, 45), asEditHourTens, true, At(9, 45)},
        {At(5, 45), asEditHourTens, false, At(25, 45)},
        {At(15, 45), asEditHourTens, false, At(5, 45)},
        {At(9, 7), asEditHourUnits, true, At(0, 7)},
        {At(10, 7), asEditHourUnits, false, At(19, 7)},
        {At(20, 7), asEditHourUnits, false, At(23, 7)},
        {At(23, 7), asEditHourUnits, true, At(20, 7)},
        {At(22, 7), asEditHourUnits, true, At(23, 7)},
        {At(8, 57), asEditMinuteTens, true, At(8, 7)},
        {At(8, 7), asEditMinuteTens, false, At(8, 57)},
        {At(8, 29), asEditMinuteUnits, true, At(8, 20)},
        {At(8, 20), asEditMinuteUnits, false, At(8, 29)},
    };
    for (TClockMode mode : {cmAlarm, cmTimer}) {
        TClockPeer::SetMode(app, mode);
        // References into the alarm or the countdown: writing through them sets up each case, and
        // reading `value` after the click gives the result. The alarm's edit codes are stored in
        // the countdown's state too, so both editors must agree on these numbers.
        TClockTime& value = mode == cmAlarm ? TimekeepingPeer::AlarmTime(app.Alarm())
                                            : TimekeepingPeer::TimerSet(app.Countdown());
        std::uint8_t& state = mode == cmAlarm ? TimekeepingPeer::AlarmState(app.Alarm())
                                              : TimekeepingPeer::TimerState(app.Countdown());
        for (const auto& c : cases) {
            value = c.From;
            state = c.EditCode;
            if (c.Up)
                app.upbuttonClick();
            else
                app.downbuttonClick();
            EXPECT_EQ(value, c.To) << "mode " << int(mode) << ", " << c.From.Hour << ":"
                                   << c.From.Minute << " code " << int(c.EditCode);
        }
    }
}

TEST_F(AlarmInClockTest, UpAndDownDoNothingOutsideAnEditor) {
    // In each case an editor that the mode does not show is left open, so a click sent to the
    // wrong one would change its time.
    const struct {
        TClockMode Mode;
        std::uint8_t AlarmState;
        std::uint8_t TimerState;
    } cases[] = {
        {cmAlarm, asArmed, tsEditHourTens},
        {cmAlarm, asOff, tsEditHourTens},
        {cmTimer, asEditHourTens, tsPaused},
        {cmTimer, asEditHourTens, tsRunOut},
        {cmStopwatch, asEditHourTens, tsEditHourTens},
        {cmCDPlayer, asEditHourTens, tsEditHourTens},
    };
    for (const auto& c : cases) {
        app.Alarm().SetAlarmTime(At(7, 5));
        app.Countdown().SetTimerSet(At(1, 30));
        TClockPeer::SetMode(app, c.Mode);
        TimekeepingPeer::AlarmState(app.Alarm()) = c.AlarmState;
        TimekeepingPeer::TimerState(app.Countdown()) = c.TimerState;
        // Two clicks up and one down, because one of each would cancel out and hide a change.
        app.upbuttonClick();
        app.upbuttonClick();
        app.downbuttonClick();
        EXPECT_EQ(app.Alarm().AlarmTime(), At(7, 5)) << "mode " << int(c.Mode);
        EXPECT_EQ(app.Countdown().TimerSet(), At(1, 30)) << "mode " << int(c.Mode);
    }
}

TEST_F(AlarmInClockTest, EditorStepsTheDigitsThenSavesAndArms) {
    app.Alarm().SetAlarmTime(At(19, 0));
    TimekeepingPeer::AlarmState(app.Alarm()) = asArmed;
    app.selectbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asEditHourTens);
    app.upbuttonClick(); // 29:00 for the moment
    // Leaving the tens brings the hour back into range, 29 becoming 23, so the units are edited
    // from a valid hour.
    app.selectbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asEditHourUnits);
    EXPECT_EQ(app.Alarm().AlarmTime(), At(23, 0));

    // Another mode leaves the editor where it was.
    app.Stopwatch1Click();
    // Pressed in stopwatch mode, where it must not move the alarm's editor on to the next digit.
    app.selectbuttonClick();
    app.Alarm1Click();
    EXPECT_EQ(app.Alarm().AlarmState(), asEditHourUnits);

    // Setting the time does not close the editor. The two selects go from the hour's units over
    // the minute's tens to its units, and five clicks up turn 07:00 into 07:05.
    app.Alarm().SetAlarmTime(At(7, 0));
    app.selectbuttonClick();
    app.selectbuttonClick();
    for (int i = 0; i < 5; ++i)
        app.upbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asEditMinuteUnits);
    // Nothing is written while digits are still being edited; the select after the last digit
    // saves and arms together.
    EXPECT_EQ(IniReadValue("Common", "Alarm").Value, "");

    app.selectbuttonClick();
    EXPECT_EQ(app.Alarm().AlarmState(), asArmed);
    const TIniEntry saved = IniReadValue("Common", "Alarm");
    // Hour and minute are stored as two plain numbers without leading zeros, so 07:05 is "7" and
    // "5".
    EXPECT_EQ(saved.Value, "7");
    EXPECT_EQ(saved.SecondValue, "5");
}

TEST_F(AlarmTest, GongSoundsWhenTheMinutesGoDown) {
    struct Step {
        TClockTime Now;
        bool Sounds;
    };
    // The gong compares the minute with that of the previous tick: 59 to 0 sounds, and so does 30
    // to 10 when the clock is set back within the hour. The first tick has nothing to compare with
    // and stays silent.
    const struct {
        const char* Name;
        TAlertAction Action;
        std::vector<Step> Steps;
    } cases[] = {
        {"not at start", aaSpeaker, {{At(9, 5), false}, {At(9, 59, 59, 90), false}}},
        {"a new hour",
         aaSpeaker,
         {{At(9, 59, 59, 90), false}, {At(10, 0, 0, 20), true}, {At(10, 0, 0, 50), false}}},
        {"a new day", aaSpeaker, {{At(23, 59, 59, 90), false}, {At(0, 0, 0, 20), true}}},
        {"the clock set back", aaSpeaker, {{At(10, 30), false}, {At(10, 10), true}}},
        {"a wave file", aaWave, {{At(9, 59, 59, 90), false}, {At(10, 0, 0, 20), true}}},
        {"inactive", aaNone, {{At(9, 59, 59, 90), false}, {At(10, 0, 0, 20), false}}},
        {"never a shut-down", aaShutdown, {{At(9, 59, 59, 90), false}, {At(10, 0, 0, 20), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAlarm subject(clock, alerts, host);
        subject.SetGongAlert(c.Action, "gong.wav");
        for (const Step& step : c.Steps) {
            tones.Calls.clear();
            wave.Played.clear();
            subject.CheckGong(step.Now);
            const bool speaker = c.Action == aaSpeaker && step.Sounds;
            const bool played = c.Action == aaWave && step.Sounds;
            EXPECT_EQ(tones.Calls, speaker ? GongPattern : std::vector<TToneCall>{});
            EXPECT_EQ(wave.Played,
                      played ? std::vector<std::string>{"gong.wav"} : std::vector<std::string>{});
        }
    }
    // Checked once after all cases, the one with aaShutdown included: that action gives the gong
    // neither a sound nor a request.
    EXPECT_EQ(shutdown.Requests, 0);
}

// Without the events runner library beside the program the day's events cannot have been
// carried out, so no date is stored; they are not tried again either.
TEST_F(AlarmInClockTest, EventsWaitTheDelayAndAMissingRunnerStoresNoDate) {
    app.Alarm().SetEvents(true, app.Alarm().EventDelay(), false);
    app.ApplicationMinimize(); // minimised
    Tick(95);
    EXPECT_FALSE(app.Alarm().EventsDone());
    // The count has reached the delay, yet the events are still to come: they run on the slow tick
    // after it, which the next tick brings.
    EXPECT_EQ(app.Alarm().EventDelayCount(), 10);
    Tick();
    EXPECT_TRUE(app.Alarm().EventsDone());
    EXPECT_TRUE(app.FaceUpdatesEnabled());
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("diaryrun.so"), std::string::npos);
    EXPECT_EQ(IniReadValue("Common", "EventDate").Value, "");
    // A hundred more ticks would be ample for a second attempt; the single message shows there was
    // none.
    Tick(100);
    EXPECT_EQ(host.Messages.size(), 1u);
}

TEST_F(AlarmTest, TodaysDateInTheShortDateFormat) {
    clock.Set(2025, 3, 1, 9, 5, 7);
    EXPECT_EQ(TAlarm::LocaleShortDateFormat(), "%m/%d/%y"); // the "C" locale's
    EXPECT_EQ(alarm.TodayShortDate(), "03/01/25");
    alarm.SetShortDateFormat("%d.%m.%Y");
    EXPECT_EQ(alarm.TodayShortDate(), "01.03.2025");
    // The text is whatever the format yields, so a format with only the weekday gives a name
    // without any digits.
    alarm.SetShortDateFormat("%A");
    EXPECT_EQ(alarm.TodayShortDate(), "Saturday");
}

// The delay counts slow ticks; the runner is called once, and only a runner that could be called
// stores the day's date.
TEST_F(AlarmTest, EventsRunAfterTheDelayOnceAndStoreTheDateWhenRun) {
    // The missing runner has to come first. Both passes use the same file, and a date stored by a
    // runner that is present would still be there when the empty value is expected.
    for (bool runnerPresent : {false, true}) {
        SCOPED_TRACE(runnerPresent);
        TAlarm subject(clock, alerts, host);
        subject.SetShortDateFormat("%d.%m.%Y");
        subject.SetEvents(true, 3, false);
        host.EventsRunnerCalls = 0;
        host.RunnerPresent = runnerPresent;
        // With a delay of 3 the first three calls only count and the fourth calls the runner. The
        // events are then done for either outcome, whether or not a date was stored.
        for (int i = 0; i < 3; ++i)
            subject.RunDueEvents();
        EXPECT_FALSE(subject.EventsDone());
        EXPECT_EQ(host.EventsRunnerCalls, 0);
        subject.RunDueEvents();
        EXPECT_TRUE(subject.EventsDone());
        EXPECT_EQ(host.EventsRunnerCalls, 1);
        EXPECT_EQ(IniReadValue("Common", "EventDate").Value, runnerPresent ? "01.03.2025" : "");
    }
}

} // namespace
