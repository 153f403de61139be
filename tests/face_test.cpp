// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/face.h"
#include "tests/clock_fixture.h"
#include "tests/face_reader.h"
#include "tests/fake_clock.h"
#include "tests/timekeeping_peer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The face on its own, given the time and the date to show.
class FaceTest : public ::testing::Test {
protected:
    // A moment with single-digit hour, day and month, so that the leading blanks are in play from
    // the start.
    FaceTest() { clock.Set(2025, 3, 1, 9, 5, 7); }

    // What a platform repaint does to the face: "Background", then the time and date held.
    void Repaint() {
        // The order matters: the fill wipes the whole 161 by 33 face, so the digits must follow
        // it. The time drawn is the one the face already holds, while the date is taken from the
        // clock, so a test that wants a certain time calls ShowAt as well.
        subject.Surface().Brush = colors.Background;
        subject.Surface().FillRect(0, 0, 161, 33);
        subject.DrawFaceTime(10, 10);
        subject.DrawFaceDate(110, 17, clock.Now());
    }
    // Shows the moment as the tick does, drawing only what changed.
    void ShowAt(int year, int month, int day, int hour, int minute, int second) {
        clock.Set(year, month, day, hour, minute, second);
        subject.ShowFaceTime(ClockTimeNow(clock), clock.Now());
    }
    ReadFace Read() const {
        // A pixel counts as lit only if it is exactly the current "Numbers" colour. Should that
        // colour equal another one on the face, the digits could not be told apart.
        return ReadFaceDigits(
            [&](int x, int y) { return subject.Surface().Pixel(x, y) == colors.Numbers; });
    }
    // True only if each pixel of the w by h area is "Background". The right and bottom edges are
    // exclusive: x 110 and width 7 cover columns 110 to 116.
    bool Blank(int x, int y, int w, int h) const {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                if (subject.Surface().Pixel(col, row) != colors.Background)
                    return false;
        return true;
    }
    // Row after row from the top left, so the pixel at column c and row r of the area is at index
    // r * w + c. Two areas compare meaningfully only if their widths agree.
    std::vector<TColor> Pixels(int x, int y, int w, int h) const {
        std::vector<TColor> out;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                out.push_back(subject.Surface().Pixel(col, row));
        return out;
    }

    FakeClock clock;
    // Declared before subject, which is built from it. Tests change these colours later and expect
    // the face to follow.
    TColors colors;
    TFace subject{colors};
};

TEST_F(FaceTest, ShowsTheTimeWithoutLeadingZeroHours) {
    Repaint();
    struct Case {
        int H, M, S;
        bool HourTensBlank;
    };
    const Case cases[] = {{9, 5, 7, true}, {0, 0, 0, true}, {23, 59, 59, false}, {10, 0, 0, false}};
    for (const Case& c : cases) {
        ShowAt(2025, 3, 1, c.H, c.M, c.S);
        ReadFace face = Read();
        EXPECT_EQ(face.Hour, c.H);
        EXPECT_EQ(face.Minute, c.M);
        EXPECT_EQ(face.Second, c.S);
        // The reader gives 0 for a blank digit as well as for a drawn zero, so the hour alone
        // cannot show that the tens are missing. This area covers the tens digit of the hour,
        // whose origin is at x 10.
        EXPECT_EQ(Blank(9, 11, 13, 21), c.HourTensBlank) << c.H;
    }
}

TEST_F(FaceTest, ColonDotsAreHollowSquares) {
    Repaint();
    ShowAt(2025, 3, 1, 12, 34, 56);
    const TColor n = colors.Numbers, b = colors.Background;
    for (int top : {17, 23}) {
        // The 5 by 5 area has a margin of one pixel around the 3 by 3 dot: a ring of background, a
        // ring of "Numbers" and one background pixel in the middle. For top 17 it covers rows 16
        // to 20.
        EXPECT_EQ(Pixels(38, top - 1, 5, 5),
                  (std::vector<TColor>{b, b, b, b, b, b, n, n, n, b, b, n, b,
                                       n, b, b, n, n, n, b, b, b, b, b, b}))
            << top;
    }
}

TEST_F(FaceTest, ShowsTheDateWeekdayAndYear) {
    Repaint();
    ShowAt(2025, 3, 1, 9, 5, 7);
    ReadFace face = Read();
    EXPECT_EQ(face.Day, 1);
    EXPECT_EQ(face.Month, 3);
    EXPECT_TRUE(Blank(110, 18, 7, 14)) << "no tens of the day";
    EXPECT_TRUE(Blank(132, 18, 7, 14)) << "no tens of the month";
    // Solid 2 x 2 dots after the day and the month.
    for (int x : {129, 149})
        EXPECT_EQ(Pixels(x, 30, 2, 2), std::vector<TColor>(4, colors.Numbers));

    // The weekday and year are text, so they are compared with the same text drawn on a second
    // canvas with the same font, colour and position. No pixel pattern of the font has to be
    // written down.
    Canvas expected(161, 33);
    expected.Brush = colors.Background;
    expected.Font = {"Small fonts", 6, 0, colors.DayYear};
    expected.FillRect(0, 0, 161, 33);
    expected.TextOut(110, 5, "SAT  2025 ");
    const int height = expected.TextHeight();
    for (int y = 5; y < 5 + height; ++y)
        for (int x = 110; x < 161; ++x)
            ASSERT_EQ(subject.Surface().Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;

    ShowAt(2024, 12, 31, 0, 0, 0);
    face = Read();
    EXPECT_EQ(face.Day, 31);
    EXPECT_EQ(face.Month, 12);
}

TEST_F(FaceTest, MonthChangeLeavesNoStaleTens) {
    Repaint();
    // From the 31st to the 1st the tens of the day must go from 3 to blank. A tick does not clear
    // the face, so the old digit has to be erased where it stood.
    ShowAt(2025, 1, 31, 23, 59, 59);
    ShowAt(2025, 2, 1, 0, 0, 0);
    ReadFace face = Read();
    EXPECT_EQ(face.Day, 1);
    EXPECT_EQ(face.Month, 2);
    EXPECT_TRUE(Blank(110, 18, 7, 14));
    // Here the tens of the month stay while those of the day go: 10 October to 9 November.
    ShowAt(2025, 10, 10, 0, 0, 0);
    ShowAt(2025, 11, 9, 0, 0, 0);
    EXPECT_EQ(Read().Month, 11);
    EXPECT_EQ(Read().Day, 9);
}

// A tick draws only the digits that changed, and the face it leaves is the face a whole repaint
// draws: across a second, a minute, an hour, a day, and a change of colours.
TEST_F(FaceTest, ATickDrawsOnlyWhatChangedAndLeavesTheWholeFace) {
    struct Case {
        const char* Step;
        int Month, Day, H, M, S;
        TArea Drawn; // what the face surface reports drawn
    };
    // Each case starts from the moment of the one before. Areas are left, top, right, bottom, the
    // last two exclusive. From 9:05:10 to 9:06:00 the units of the minute and the tens of the
    // second change, but the units of the second stay 0, so the area ends at 85 and not at 95.
    const Case cases[] = {
        {"a second", 3, 1, 9, 5, 8, {88, 18, 95, 32}},
        {"ten seconds", 3, 1, 9, 5, 10, {78, 18, 95, 32}},
        {"a minute", 3, 1, 9, 6, 0, {60, 11, 85, 32}},
        {"an hour", 3, 1, 10, 0, 0, {9, 11, 73, 32}},
        {"a day: the whole date", 3, 2, 10, 0, 0, {110, 5, 153, 32}},
    };
    // ShowAt gives the face its time and Repaint then draws all of it, so the first case finds a
    // complete face and has only one digit to change.
    ShowAt(2025, 3, 1, 9, 5, 7);
    Repaint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Step);
        // Taking the area also empties it; otherwise the repaint of the case before would be
        // counted with this tick.
        subject.Surface().TakeDrawnArea();
        ShowAt(2025, c.Month, c.Day, c.H, c.M, c.S);
        EXPECT_EQ(subject.Surface().TakeDrawnArea(), c.Drawn);
        const std::vector<TColor> shown = Pixels(0, 0, 161, 33);
        // The pixels were saved after the tick. A full repaint of the same moment must leave each
        // of them as it was, which shows that the tick left out nothing.
        Repaint();
        EXPECT_EQ(Pixels(0, 0, 161, 33), shown);
    }
    // The colours change without a repaint. The next tick moves one second only, yet it has to
    // redraw the digits and the text that did not change, or they would keep the old colours.
    colors.Numbers = 0x0000FF;
    colors.DayYear = 0x00FF00;
    subject.Surface().TakeDrawnArea();
    ShowAt(2025, 3, 2, 10, 0, 1);
    const std::vector<TColor> shown = Pixels(0, 0, 161, 33);
    Repaint();
    EXPECT_EQ(Pixels(0, 0, 161, 33), shown) << "every digit in the new colours";
}

TEST_F(FaceTest, SymbolsDrawnThenErasedLeaveTheBackgroundExactly) {
    // Two different colours let one pixel of each symbol tell which of them was drawn.
    colors.AlarmSymbol = 0x0000FF;
    colors.ShutdownSymbol = 0x00FF00;
    Repaint();
    const std::vector<TColor> before = Pixels(0, 0, 161, 33);
    subject.DrawAlarmSymbol(true);
    subject.DrawShutdownSymbol(true);
    EXPECT_EQ(subject.Surface().Pixel(95, 5), 0x0000FFu);
    EXPECT_EQ(subject.Surface().Pixel(88, 5), 0x00FF00u);
    EXPECT_NE(Pixels(0, 0, 161, 33), before);
    subject.DrawAlarmSymbol(false);
    subject.DrawShutdownSymbol(false);
    // Compares the whole face, so a leftover pixel or damage to the digits next to the symbols
    // would show.
    EXPECT_EQ(Pixels(0, 0, 161, 33), before);
}

// The face in the clock: what it shows of the current mode, and the paint handler.
class FaceInClockTest : public ClockTest {
protected:
    ReadFace Read() const {
        return ReadFaceDigits(
            [&](int x, int y) { return app.Face().Surface().Pixel(x, y) == app.Colors().Numbers; });
    }
    bool Blank(int x, int y, int w, int h) const {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                if (app.Face().Surface().Pixel(col, row) != app.Colors().Background)
                    return false;
        return true;
    }
};

TEST_F(FaceInClockTest, ShutdownSymbolFollowsTheMode) {
    TClockPeer::Colors(app).ShutdownSymbol = 0x00FF00;
    // Only the kind of alert is changed; the wave file is passed back as it is. The alarm and the
    // media player ask for a shut-down and the countdown does not, which gives the expected values
    // below.
    app.Alarm().SetAlarmAlert(aaShutdown, app.Alarm().AlarmWaveFile());
    app.Countdown().SetTimerAlert(aaNone, app.Countdown().TimerWaveFile());
    TMediaPlayerSettings mediaSettings;
    mediaSettings.Shutdown = true;
    app.MediaPlayer().ApplySettings(mediaSettings, {}, {});
    struct Case {
        TClockMode Mode;
        bool Lit;
    };
    // The order takes the symbol through each change: lit to dark, dark to dark, dark to lit and
    // lit to lit.
    const Case cases[] = {{cmAlarm, true},     {cmStopwatch, false},  {cmTimer, false},
                          {cmCDPlayer, false}, {cmMediaPlayer, true}, {cmAlarm, true}};
    for (const Case& c : cases) {
        TClockPeer::SetMode(app, c.Mode);
        // The mode is set directly through the peer, so the symbol is brought up to date by hand.
        app.UpdateShutdownSymbol();
        EXPECT_EQ(app.Face().Surface().Pixel(88, 5) == 0x00FF00u, c.Lit) << int(c.Mode);
    }
}

TEST_F(FaceInClockTest, PaintBeforeTheFirstTickShowsMidnight) {
    clock.Set(2025, 3, 1, 9, 5, 7);
    // No tick has given the face a time yet, so it shows 0:00:00 although the clock says 9:05:07.
    // The date does not wait for a tick: day 1 comes from the clock.
    app.RepaintSurface(app.Face().Surface());
    ReadFace face = Read();
    EXPECT_EQ(face.Hour, 0);
    EXPECT_EQ(face.Minute, 0);
    EXPECT_EQ(face.Second, 0);
    EXPECT_EQ(face.Day, 1);
    EXPECT_TRUE(Blank(9, 11, 13, 21));
    TimekeepingPeer::AlarmState(app.Alarm()) = asArmed;
    // The alarm was armed behind the face's back, so its symbol can only come from the paint
    // handler reading the alarm's state.
    app.plochaPaint();
    EXPECT_EQ(app.Face().Surface().Pixel(95, 5), app.Colors().AlarmSymbol);
}

} // namespace
