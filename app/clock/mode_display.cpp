// SPDX-License-Identifier: GPL-3.0-or-later
// What the face, the secondary display and the labels show of the current mode: each clock
// mode and player says what it shows, the components draw it.
#include "app/clock/clock.h"
#include "display/spoken_names.h"
#include "platform/clock_source.h"

void TClock::DrawAlarmSymbol(bool on) {
    face_.DrawAlarmSymbol(on);
}

void TClock::DrawSmallDisplay(TClockTime time, std::uint8_t style) {
    secondary_.DrawSmallDisplay(time, style);
}

// The symbol speaks for the current mode alone, so a caller that changes CurrentMode_ or loads
// settings has to call this afterwards, as SwitchToClockMode and optionbutonClick do.
void TClock::UpdateShutdownSymbol() {
    switch (CurrentMode_) {
    case cmAlarm:
        face_.DrawShutdownSymbol(alarm_.AlarmAction() == aaShutdown);
        break;
    case cmStopwatch:
        // The stopwatch has no action to consult; drawing "off" clears a symbol that the mode
        // before it may have left.
        face_.DrawShutdownSymbol(false);
        break;
    case cmTimer:
        face_.DrawShutdownSymbol(countdown_.TimerAction() == aaShutdown);
        break;
    case cmCDPlayer:
        face_.DrawShutdownSymbol(cd_.Settings().Shutdown);
        break;
    case cmMediaPlayer:
        face_.DrawShutdownSymbol(media_.Settings().Shutdown);
        break;
    }
}

// A repaint redraws the time the face already holds, since DrawFaceTime is given only a position;
// the date is taken from the clock anew.
void TClock::plochaPaint() {
    UpdateModeLabels();
    face_.DrawFaceTime(TFace::kTimeAt.X, TFace::kTimeAt.Y);
    face_.DrawFaceDate(TFace::kDateAt.X, TFace::kDateAt.Y, services_.Clock.Now());
    // Any state other than asArmed is drawn as off.
    DrawAlarmSymbol(alarm_.AlarmState() == asArmed);
    UpdateShutdownSymbol();
}

// Clock modes have their mode caption set here and then redraw their own idle display; the players
// supply both captions themselves.
void TClock::UpdateModeLabels() {
    TLabel& modeLabel = secondary_.ModeLabel();
    TLabel& trackLabel = secondary_.TrackLabel();
    // Behind a clock mode the track label tells what plays: a file, else a disc's track.
    auto showBackgroundPlayback = [&] {
        // The file is asked about first, so its name wins if both players report playback; with
        // neither, the empty caption removes a finished track's name.
        if (media_.InPlay())
            trackLabel.SetCaption(media_.CurrentMediaFileName());
        else if (cd_.Playing())
            trackLabel.SetCaption(cd_.TrackCaption());
        else
            trackLabel.SetCaption("");
    };
    auto showPlayer = [&](const TPlayerCaptions& captions) {
        modeLabel.SetCaption(captions.Mode);
        trackLabel.SetCaption(captions.Track);
    };

    switch (CurrentMode_) {
    case cmAlarm:
        modeLabel.SetCaption(alarm_.Snoozed() ? "SNOOZE" : "ALARM");
        showBackgroundPlayback();
        alarm_.DrawIdleDisplay();
        break;
    case cmStopwatch:
        modeLabel.SetCaption("STOPWT");
        showBackgroundPlayback();
        stopwatch_.DrawIdleDisplay();
        break;
    case cmTimer:
        modeLabel.SetCaption("TIMER");
        showBackgroundPlayback();
        countdown_.DrawIdleDisplay();
        break;
    case cmCDPlayer:
        showPlayer(cd_.Captions());
        break;
    case cmMediaPlayer:
        showPlayer(media_.Captions());
        break;
    }
}

std::string TClock::FaceName() const {
    return SpokenFace(services_.Clock.Now());
}

// Without withRunningTime, a running stopwatch, countdown or disc is named with a default
// TClockTime in place of the moving one, so the name does not change with every step of the
// display. Once it stops running, the time on the small display is used.
std::string TClock::ModeDisplayName(bool withRunningTime) const {
    const TClockTime shown = secondary_.SmallDisplayValue();
    const auto unlessRunning = [&](bool running) {
        return running && !withRunningTime ? TClockTime{} : shown;
    };
    switch (CurrentMode_) {
    case cmAlarm:
        // The alarm is named by its set time, not by what the small display shows.
        return SpokenAlarm(alarm_.AlarmTime(), alarm_.AlarmState());
    case cmStopwatch:
        return SpokenStopwatch(unlessRunning(stopwatch_.StopwatchState() == swRunning),
                               stopwatch_.StopwatchState());
    case cmTimer:
        return SpokenCountdown(unlessRunning(countdown_.TimerState() == tsRunning),
                               countdown_.TimerState());
    case cmCDPlayer:
        return SpokenCDPlayer(cd_.OrderPos(), cd_.TrackCount(), cd_.CurrentTrack(),
                              unlessRunning(cd_.Playing()));
    case cmMediaPlayer:
        // The index counts from 0 and the spoken position from 1: index 2 of 5 files is passed as
        // 3 of 5.
        return SpokenMediaPlayer(media_.MediaIndex() + 1u, media_.Playlist().size(),
                                 media_.CurrentMediaFileName());
    }
    // Reached only if CurrentMode_ holds none of the five modes; the name is then empty.
    return {};
}
