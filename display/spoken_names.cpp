// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/spoken_names.h"

#include "platform/clock_source.h"
#include "timekeeping/modes.h"

namespace {

// Builds each phrase from a fixed opening, then the time or position, then an ending chosen by the
// state code where there is one. The alarm and countdown builders test their own states first and
// pass the rest to a shared lookup of the digit being edited, which gives empty text for an
// unknown code. Nothing is kept between calls, so a phrase depends on its arguments alone.
std::string TwoDigits(unsigned n) {
    // The tens are reduced modulo 10 so that both characters stay digits: 7 gives "07" and 123
    // gives "23".
    return {char('0' + n / 10 % 10), char('0' + n % 10)};
}

std::string HoursMinutesSeconds(TClockTime time) {
    return TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" + TwoDigits(time.Second);
}

// The digit the alarm's and the countdown's editors have selected; their codes are the same.
std::string_view EditedDigit(std::uint8_t state) {
    switch (state) {
    case asEditHourTens:
        return ", setting the tens of the hours";
    case asEditHourUnits:
        return ", setting the units of the hours";
    case asEditMinuteTens:
        return ", setting the tens of the minutes";
    case asEditMinuteUnits:
        return ", setting the units of the minutes";
    default:
        return {};
    }
}

} // namespace

std::string SpokenFace(const TLocalTime& now) {
    static constexpr std::string_view kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    static constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
    std::string text = TwoDigits(unsigned(now.Hour)) + ":" + TwoDigits(unsigned(now.Minute));
    // Days count from 1 for Sunday, so 6 picks Friday. A value outside 1 to 7 drops the name with
    // its comma, giving "16:42 18 December 2026".
    if (now.DayOfWeek >= 1 && now.DayOfWeek <= 7)
        text.append(", ").append(kWeekdays[now.DayOfWeek - 1]);
    text += " " + std::to_string(now.Day);
    if (now.Month >= 1 && now.Month <= 12)
        text.append(" ").append(kMonths[now.Month - 1]);
    return text + " " + std::to_string(now.Year);
}

std::string SpokenAlarm(TClockTime alarmTime, std::uint8_t state) {
    std::string text = "Alarm " + HoursMinutesText(alarmTime);
    if (state == asArmed)
        return text + ", armed";
    if (state == asOff)
        return text + ", off";
    return text.append(EditedDigit(state));
}

std::string SpokenStopwatch(TClockTime shown, std::uint8_t state) {
    // Hundredths are not spoken, while hours are spoken even at 0.
    std::string text = "Stopwatch " + HoursMinutesSeconds(shown);
    switch (state) {
    case swRunning:
        return text + " running";
    case swSplit:
        return text + " split";
    case swSplitStopped:
        return text + " split, stopped";
    default:
        return text;
    }
}

std::string SpokenCountdown(TClockTime shown, std::uint8_t state) {
    std::string text = "Timer " + HoursMinutesSeconds(shown);
    switch (state) {
    case tsRunning:
        return text + " running";
    case tsPaused:
        return text + " paused";
    case tsRunOut:
        return text + " ended";
    default:
        // A state that is neither handled above nor an edit code leaves the bare time.
        return text.append(EditedDigit(state));
    }
}

std::string SpokenCDPlayer(unsigned orderPos, unsigned trackCount, unsigned track,
                           TClockTime position) {
    // Tested first, so the other arguments do not matter without a disc.
    if (trackCount == 0)
        return "CD player, no disc";
    return "CD " + std::to_string(orderPos) + " of " + std::to_string(trackCount) + ", track " +
           std::to_string(track) + ", " + DurationText(position);
}

std::string SpokenMediaPlayer(std::size_t entry, std::size_t count, std::string_view file) {
    if (count == 0)
        return "Media player, no files";
    // The entry is spoken as passed, so a zero-based index must be raised by one before the call.
    return "Media player " + std::to_string(entry) + " of " + std::to_string(count) + ", " +
           std::string(file);
}
