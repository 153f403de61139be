// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clock_fixture.h"
#include "tests/face_reader.h"
#include "tests/pixel_map.h"
#include "tests/players_peer.h"
#include "tests/timekeeping_peer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks what the clock's small secondary display shows: the pixels of its six digits and
// separators, and the captions of its two labels. Tests draw a value with DrawSmallDisplay, or set
// up state and call UpdateModeLabels, then read the surface back as a character picture, as text
// or as raw pixels. The label fixture builds on the display fixture and writes some player and
// stopwatch fields directly, so its tests call UpdateModeLabels before they compare. The last test
// checks media file names on a clock of its own.
class SecondaryDisplayTest : public ClockTest {
protected:
    // Paints the picture once, so that a test can read the surface before it draws anything.
    SecondaryDisplayTest() { app.RepaintSurface(app.SecondaryDisplay().Surface()); }

    // The digit rows with one row above and below: '#' lit, '.' background.
    std::string Map() const {
        // Takes 66 columns from x 0 and 16 rows from y 4. A pixel in neither colour becomes '?',
        // which no expected picture contains, so a stray colour fails the comparison.
        return PixelMap(app.SecondaryDisplay().Surface(), 0, 4, 66, 16,
                        {{app.Colors().Numbers, '#'}, {app.Colors().Background, '.'}}, '?');
    }
    bool Lit(int x, int y) const {
        return app.SecondaryDisplay().Surface().Pixel(x, y) == app.Colors().Numbers;
    }
    // The display read back as "HH:MM.SS" or "MM:SS'cc": a blank digit reads ' ', a hidden
    // separator ' ', a mixed-up one '?'.
    std::string Read() const {
        std::string text;
        // Left edges of the digits: 10 apart within a pair and 13 between pairs, which leaves room
        // for the separators.
        const int origins[6] = {1, 11, 24, 34, 47, 57};
        for (int i = 0; i < 6; ++i) {
            text += DigitAt(origins[i]);
            // Samples one pixel in each dot of the colon, so a colon with only one dot lit reads
            // '?' and passes neither as shown nor as hidden.
            if (i == 1)
                text += Lit(20, 9) && Lit(21, 15) ? ':' : !Lit(20, 9) && !Lit(21, 15) ? ' ' : '?';
            if (i == 3) {
                // Both marks use the same columns at different heights. If a change of layout left
                // the old mark beside the new one, both would be lit and read '?'.
                const bool low = Lit(43, 17) && Lit(44, 18);
                const bool raised = Lit(43, 6) && Lit(44, 8);
                text += low && !raised ? '.' : raised && !low ? '\'' : !low && !raised ? ' ' : '?';
            }
        }
        return text;
    }
    // Samples one pixel per segment and sets bit s for a lit segment s, then looks the bits up in
    // the digit patterns. No lit sample reads as a blank, and bits that match no digit read '?'.
    char DigitAt(int x) const {
        std::uint8_t bits = 0;
        for (std::size_t s = 0; s < 7; ++s)
            if (Lit(x + face_reader::kSmall[s].X, 4 + face_reader::kSmall[s].Y))
                bits |= std::uint8_t(1 << s);
        for (int v = 0; v < 10; ++v)
            if (face_reader::kPatterns[std::size_t(v)] == bits)
                return char('0' + v);
        return bits == 0 ? ' ' : '?';
    }
    // Returns a copy, so that a picture kept from earlier can be compared with a later one on the
    // same surface.
    std::vector<TColor> Pixels() const {
        const auto pixels = app.SecondaryDisplay().Surface().Pixels();
        return {pixels.begin(), pixels.end()};
    }
};

// With hour 0, style 0 shows minutes, seconds and hundredths, here 05:07'42. The full picture also
// covers the pixels that Read does not sample.
TEST_F(SecondaryDisplayTest, ShortLayoutShowsMinutesSecondsAndHundredths) {
    app.DrawSmallDisplay({0, 5, 7, 42}, 0);
    EXPECT_EQ(Map(), Rows({
                         "..................................................................",
                         "..#####.....#####........#####.....#####..................#####...",
                         ".#.###.#...#.###........#.###.#.....###.#..##..#.....#.....###.#..",
                         ".##...##...##...........##...##........##..##..##...##........##..",
                         ".##...##...##...........##...##........##..##..##...##........##..",
                         ".##...##...##.......##..##...##........##......##...##........##..",
                         ".#.....#...#........##..#.....#.........#......#.....#.........#..",
                         ".............###.................................###.......###....",
                         ".#.....#.....###.#......#.....#.........#........###.#...#.###....",
                         ".#.....#.........#......#.....#.........#............#...#........",
                         ".##...##........##..##..##...##........##...........##...##.......",
                         ".##...##........##..##..##...##........##...........##...##.......",
                         ".##...##........##......##...##........##...........##...##.......",
                         ".#.###.#.....###.#......#.###.#.........#............#...#.###....",
                         "..#####.....#####........#####............................#####...",
                         "..................................................................",
                     }));
}

// An hour other than 0 switches style 0 to the long layout: {1, 5, 7, 42} reads 01:05.07, without
// the hundredths and with a low dot in place of the raised mark.
TEST_F(SecondaryDisplayTest, LongLayoutShowsHoursMinutesAndSeconds) {
    app.DrawSmallDisplay({1, 5, 7, 42}, 0);
    EXPECT_EQ(Map(), Rows({
                         "..................................................................",
                         "..#####..................#####.....#####........#####.....#####...",
                         ".#.###.#.........#......#.###.#...#.###........#.###.#.....###.#..",
                         ".##...##........##......##...##...##...........##...##........##..",
                         ".##...##........##......##...##...##...........##...##........##..",
                         ".##...##........##..##..##...##...##...........##...##........##..",
                         ".#.....#.........#..##..#.....#...#............#.....#.........#..",
                         "....................................###...........................",
                         ".#.....#.........#......#.....#.....###.#......#.....#.........#..",
                         ".#.....#.........#......#.....#.........#......#.....#.........#..",
                         ".##...##........##..##..##...##........##......##...##........##..",
                         ".##...##........##..##..##...##........##......##...##........##..",
                         ".##...##........##......##...##........##......##...##........##..",
                         ".#.###.#.........#......#.###.#.....###.#..##..#.###.#.........#..",
                         "..#####..................#####.....#####...##...#####.............",
                         "..................................................................",
                     }));
}

// Style 1 hides both separators but still lets the hour choose the layout. Styles 2 to 7 blank the
// digit at index style - 2: style 5 blanks index 3, so 12:34.56 reads "12:3 .56". The rows for 3,
// 9, 11 and 255 have hour 0 and still show hours, minutes and seconds.
TEST_F(SecondaryDisplayTest, StylesPickLayoutSeparatorsAndBlankDigit) {
    struct Case {
        TClockTime Value;
        std::uint8_t Style;
        const char* Shown;
    };
    const Case cases[] = {
        {{0, 5, 7, 42}, 0, "05:07'42"},    {{0, 5, 7, 42}, 10, "05:07'42"},
        {{0, 5, 7, 42}, 1, "05 07 42"},    {{1, 5, 7, 42}, 1, "01 05 07"},
        {{0, 5, 7, 42}, 11, "00:05.07"},   {{0, 30, 15, 0}, 3, "0 :30.15"},
        {{12, 34, 56, 78}, 2, " 2:34.56"}, {{12, 34, 56, 78}, 4, "12: 4.56"},
        {{12, 34, 56, 78}, 5, "12:3 .56"}, {{12, 34, 56, 78}, 6, "12:34. 6"},
        {{12, 34, 56, 78}, 7, "12:34.5 "}, {{12, 34, 56, 78}, 8, "12:34.56"},
        {{0, 0, 0, 0}, 9, "00:00.00"},     {{0, 0, 0, 0}, 255, "00:00.00"},
    };
    for (const Case& c : cases) {
        app.DrawSmallDisplay(c.Value, c.Style);
        EXPECT_EQ(Read(), c.Shown) << "style " << int(c.Style);
    }
}

TEST_F(SecondaryDisplayTest, ChangingLayoutLeavesNothingOfTheOther) {
    // Each pair drawn in turn must leave exactly the picture of the second one alone.
    struct Change {
        TClockTime First;
        std::uint8_t FirstStyle;
        TClockTime Then;
        std::uint8_t ThenStyle;
    };
    const Change changes[] = {
        {{1, 5, 7, 42}, 0, {0, 5, 7, 42}, 0},   // low dot to raised mark
        {{0, 5, 7, 42}, 0, {1, 5, 7, 42}, 0},   // raised mark to low dot
        {{0, 59, 59, 99}, 0, {0, 0, 0, 0}, 11}, // same hours, style decides
        {{8, 8, 8, 88}, 11, {0, 5, 7, 42}, 1},  // to the hidden separators
    };
    for (const Change& c : changes) {
        app.RepaintSurface(app.SecondaryDisplay().Surface());
        app.DrawSmallDisplay(c.Then, c.ThenStyle);
        const std::vector<TColor> alone = Pixels();
        app.RepaintSurface(app.SecondaryDisplay().Surface());
        app.DrawSmallDisplay(c.First, c.FirstStyle);
        app.DrawSmallDisplay(c.Then, c.ThenStyle);
        // Compares whole surfaces, because Read looks at a few pixels and would miss a remnant
        // elsewhere.
        EXPECT_EQ(Pixels(), alone) << int(c.First.Hour) << " then " << int(c.Then.Hour);
    }
}

// A repaint is given no value, so the display has to keep the last one together with its style.
// Style 3 makes a lost style visible: under style 0 the same value would read 30:15'00 instead of
// "0 :30.15".
TEST_F(SecondaryDisplayTest, RepaintShowsTheLastValueAndStyle) {
    EXPECT_EQ(Read(), "00:00'00"); // nothing drawn yet
    app.DrawSmallDisplay({0, 30, 15, 0}, 3);
    const std::vector<TColor> drawn = Pixels();
    app.RepaintSurface(app.SecondaryDisplay().Surface());
    EXPECT_EQ(Pixels(), drawn);
    EXPECT_EQ(app.SecondaryDisplay().SmallDisplayValue(), (TClockTime{0, 30, 15, 0}));
    EXPECT_EQ(app.SecondaryDisplay().SmallDisplayStyle(), 3);
}

// Tens above 9 blank their digit while the units stay: 2565 leaves 5 and 100 leaves 0. Narrowed to
// eight bits, 256 would become 0 and show a digit instead of a blank.
TEST_F(SecondaryDisplayTest, OutOfRangeFieldsShowBlankDigits) {
    app.DrawSmallDisplay({2565, 100, 7, 0}, 0); // tens 256 and 10
    EXPECT_EQ(Read(), " 5: 0.07");
}

// ---- Labels ----

class ModeLabelsTest : public SecondaryDisplayTest {
protected:
    // Each source gets a different value, so a label or display fed from the wrong one is noticed.
    ModeLabelsTest() {
        app.Alarm().SetAlarmTime({6, 45, 0, 0});
        TimekeepingPeer::StopwatchElapsed(app.Stopwatch()) = {0, 1, 2, 30};
        app.Countdown().SetTimerSet({0, 25, 0, 0});
        PlayersPeer::TrackCount(app.CDPlayer()) = 12;
        // The order is filled from index 1 and runs backwards, so a position never equals its
        // track number: position 3 holds track 13 - 3 = 10.
        for (int i = 1; i <= 12; ++i)
            PlayersPeer::TrackOrder(app.CDPlayer())[std::size_t(i)] = std::uint8_t(13 - i);
        PlayersPeer::OrderPos(app.CDPlayer()) = 3; // track 10
        PlayersPeer::Playlist(app.MediaPlayer()) = {"/music/First Song.mp3", "/music/live.set.WAV",
                                                    "/music/Third"};
        // The index counts from 0 and the label from 1, so this second file reads "2 of 3".
        PlayersPeer::MediaIndex(app.MediaPlayer()) = 1;
    }
    std::pair<std::string, std::string> Labels() const {
        return {std::string(app.SecondaryDisplay().ModeLabel().Caption()),
                std::string(app.SecondaryDisplay().TrackLabel().Caption())};
    }
    using Pair = std::pair<std::string, std::string>;
};

// In the alarm, stopwatch and timer modes the track label names what is playing and ignores a
// paused CD. The two player modes name their own current item whatever plays: the CD row shows
// TRACK 10 with the CD stopped and a list playing.
TEST_F(ModeLabelsTest, EachModeNamesItselfAndWhatPlays) {
    struct Case {
        TClockMode Mode;
        TCDPlayState CDPlay;
        TMediaPlayState MediaPlay;
        const char *ModeText, *TrackText;
    };
    const Case cases[] = {
        {cmAlarm, cdStopped, msIdle, "ALARM", ""},
        {cmAlarm, cdPlaying, msIdle, "ALARM", "TRACK 10"},
        {cmStopwatch, cdPlaying, msPlayingList, "STOPWT", "live.set"}, // a file wins over the CD
        {cmTimer, cdPaused, msPlayingFile, "TIMER", "live.set"},
        {cmTimer, cdPaused, msStopped, "TIMER", ""},
        {cmCDPlayer, cdStopped, msPlayingList, "CD - 3 of 12", "TRACK 10"},
        {cmMediaPlayer, cdPlaying, msIdle, "MPlayer - 2 of 3", "live.set"},
    };
    for (const Case& c : cases) {
        TClockPeer::SetMode(app, c.Mode);
        PlayersPeer::CDPlayState(app.CDPlayer()) = c.CDPlay;
        PlayersPeer::MediaPlayState(app.MediaPlayer()) = c.MediaPlay;
        app.UpdateModeLabels();
        EXPECT_EQ(Labels(), (Pair{c.ModeText, c.TrackText})) << int(c.Mode);
    }
}

// The fixture's position 3 and index 1 stay set while the disc and the files go, so the labels
// must test for emptiness rather than show a count such as "3 of 0".
TEST_F(ModeLabelsTest, PlayersWithoutDiscOrFiles) {
    PlayersPeer::TrackCount(app.CDPlayer()) = 0;
    TClockPeer::SetMode(app, cmCDPlayer);
    app.UpdateModeLabels();
    EXPECT_EQ(Labels(), (Pair{"CD Player", "NO DISC"}));

    PlayersPeer::Playlist(app.MediaPlayer()).clear();
    TClockPeer::SetMode(app, cmMediaPlayer);
    app.UpdateModeLabels();
    EXPECT_EQ(Labels(), (Pair{"Media Player", "No file(s)"}));

    TClockPeer::SetMode(app, TClockMode(0)); // not a mode: nothing changes
    app.UpdateModeLabels();
    EXPECT_EQ(Labels(), (Pair{"Media Player", "No file(s)"}));
}

// The fixture fills entries 1 to 12 only. Position 0 lies below the first of them, and 255 is the
// largest a std::uint8_t holds.
TEST_F(ModeLabelsTest, PositionOutsideTheOrderReadsTrackZero) {
    TClockPeer::SetMode(app, cmCDPlayer);
    for (std::uint8_t pos : {0, 100, 101, 255}) {
        PlayersPeer::OrderPos(app.CDPlayer()) = pos;
        app.UpdateModeLabels();
        EXPECT_EQ(app.SecondaryDisplay().TrackLabel().Caption(), "TRACK 0") << int(pos);
    }
}

// A null Shown means that UpdateModeLabels must leave the small display alone, as with a running
// stopwatch or an alarm being edited.
TEST_F(ModeLabelsTest, ClockModesRedrawTheirRestingValueOnly) {
    struct Case {
        TClockMode Mode;
        std::uint8_t State;
        const char* Shown; // what the display reads afterwards
    };
    const Case cases[] = {
        {cmAlarm, asOff, "06:45.00"},
        {cmAlarm, asArmed, "06:45.00"},
        {cmAlarm, asEditHourUnits, nullptr},
        {cmStopwatch, swStopped, "01:02'30"},
        {cmStopwatch, swRunning, nullptr},
        {cmStopwatch, swSplitStopped, nullptr},
        {cmTimer, tsIdle, "25:00'00"},
        {cmTimer, tsPaused, nullptr},
        {cmCDPlayer, 0, nullptr},
        {cmMediaPlayer, 0, nullptr},
    };
    for (const Case& c : cases) {
        // This marker reads 11:11.11, which no row expects as a redrawn value, so an untouched
        // display can be told from a redrawn one.
        app.DrawSmallDisplay({11, 11, 11, 11}, 0);
        TClockPeer::SetMode(app, c.Mode);
        TimekeepingPeer::AlarmState(app.Alarm()) = c.State;
        TimekeepingPeer::StopwatchState(app.Stopwatch()) = c.State;
        TimekeepingPeer::TimerState(app.Countdown()) = c.State;
        app.UpdateModeLabels();
        EXPECT_EQ(Read(), c.Shown ? c.Shown : "11:11.11") << int(c.Mode) << "/" << int(c.State);
    }
}

// The name runs from after the last '/' to its last dot, so "/x.y/Live.Set.mp3" gives Live.Set. A
// backslash does not end a folder. An index past the end gives an empty text, but an empty list
// gives "No file(s)".
TEST(CurrentMediaFileName, NameWithoutFolderAndExtension) {
    struct Case {
        std::vector<std::string> Playlist;
        std::uint16_t Index;
        const char* Name;
    };
    const Case cases[] = {
        {{}, 0, "No file(s)"},
        {{"/music/Song.mp3"}, 0, "Song"},
        {{"a.mp3", "/x.y/Live.Set.mp3"}, 1, "Live.Set"},
        {{"/music.d/README"}, 0, ""}, // no "." in the name
        {{"C:\\Music\\track.wav"}, 0, "C:\\Music\\track"},
        {{"/"}, 0, ""},
        {{"one.mp3"}, 5, ""}, // index left past a shorter list
    };
    // Declared before the clock, which is built on these services, and therefore destroyed after
    // it.
    ClockServicesFixture services;
    TClock app{services.Services()};
    TPlaylistPlayer& player = app.MediaPlayer();
    for (const Case& c : cases) {
        PlayersPeer::Playlist(player) = c.Playlist;
        PlayersPeer::MediaIndex(player) = c.Index;
        EXPECT_EQ(player.CurrentMediaFileName(), c.Name);
    }
}

} // namespace
