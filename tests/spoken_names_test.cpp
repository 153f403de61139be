// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the face and of each mode's display, in every state.
#include "display/spoken_names.h"
#include "platform/clock_source.h"
#include "timekeeping/modes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Seconds and hundredths default to zero, so At(7, 30) is 07:30:00.00. The parameters have the
// fixed-width type so that the braced return needs no casts from int.
TClockTime At(std::uint16_t h, std::uint16_t m, std::uint16_t s = 0, std::uint16_t cs = 0) {
    return {h, m, s, cs};
}

// In the face's rows the fourth number is the weekday counted from Sunday as 1, so 6 is Friday and
// 7 Saturday. Seconds are cut off, not rounded: 00:05:59.999 is still spoken as 00:05. The CD
// player's time gains hours only once there are some, 01:23 against 01:00:02, and a track or file
// count of zero replaces the whole text, whatever the disc or entry number.
TEST(SpokenNames, TheFaceAndEveryModeInEachState) {
    const struct {
        // Filled while the table is built, so every phrase has been made before the first
        // comparison.
        std::string Spoken;
        const char* Expected;
    } cases[] = {
        {SpokenFace({2026, 12, 18, 6, 16, 42, 7, 0}), "16:42, Friday 18 December 2026"},
        {SpokenFace({2027, 1, 3, 1, 0, 5, 59, 999}), "00:05, Sunday 3 January 2027"},
        {SpokenFace({2026, 2, 28, 7, 23, 59, 0, 0}), "23:59, Saturday 28 February 2026"},

        {SpokenAlarm(At(7, 30), asArmed), "Alarm 07:30, armed"},
        {SpokenAlarm(At(0, 0), asOff), "Alarm 00:00, off"},
        {SpokenAlarm(At(7, 30), asEditHourTens), "Alarm 07:30, setting the tens of the hours"},
        {SpokenAlarm(At(17, 30), asEditMinuteUnits),
         "Alarm 17:30, setting the units of the minutes"},

        // The hundredths on the display are not said.
        {SpokenStopwatch(At(0, 1, 23, 45), swStopped), "Stopwatch 00:01:23"},
        {SpokenStopwatch(At(2, 0, 5), swRunning), "Stopwatch 02:00:05 running"},
        {SpokenStopwatch(At(0, 0, 9), swSplit), "Stopwatch 00:00:09 split"},
        {SpokenStopwatch(At(0, 0, 9), swSplitStopped), "Stopwatch 00:00:09 split, stopped"},

        {SpokenCountdown(At(0, 5), tsIdle), "Timer 00:05:00"},
        {SpokenCountdown(At(0, 4, 59, 99), tsRunning), "Timer 00:04:59 running"},
        {SpokenCountdown(At(1, 2, 3), tsPaused), "Timer 01:02:03 paused"},
        {SpokenCountdown(At(0, 5), tsEditMinuteTens),
         "Timer 00:05:00, setting the tens of the minutes"},
        {SpokenCountdown(At(0, 0), tsRunOut), "Timer 00:00:00 ended"},

        {SpokenCDPlayer(2, 12, 2, At(0, 1, 23)), "CD 2 of 12, track 2, 01:23"},
        {SpokenCDPlayer(12, 12, 7, At(1, 0, 2)), "CD 12 of 12, track 7, 01:00:02"},
        {SpokenCDPlayer(1, 0, 0, At(0, 0)), "CD player, no disc"},

        {SpokenMediaPlayer(3, 8, "song.mp3"), "Media player 3 of 8, song.mp3"},
        {SpokenMediaPlayer(1, 1, "File not found"), "Media player 1 of 1, File not found"},
        {SpokenMediaPlayer(1, 0, ""), "Media player, no files"},
    };
    // A mismatch does not end the loop, so one run reports each wrong phrase. The failure message
    // prints both texts, which is enough to find the row.
    for (const auto& c : cases)
        EXPECT_EQ(c.Spoken, c.Expected);
}

} // namespace
