// SPDX-License-Identifier: GPL-3.0-or-later
// TClock is the composition root of the main window's logic: it owns the components (face,
// displays, bars, clock modes, players), the few values they share (the current mode, the button
// set, face updates on or off, the colours) and the window handling; it runs the tick in the
// specified order and dispatches menu items and buttons by mode. It knows no toolkit; the window
// front end forwards events to it and presents the components' surfaces.
#pragma once

#include "app/desktop/desktop_player.h"
#include "display/button_bar.h"
#include "display/face.h"
#include "display/secondary_display.h"
#include "display/volume_bar.h"
#include "graphics/canvas.h"
#include "media/media_device.h"
#include "platform/mouse.h"
#include "platform/popup_menu.h"
#include "platform/ui_timer.h"
#include "platform/wake_up_timer.h"
#include "players/cd_player.h"
#include "players/cd_player_host.h"
#include "players/media_player_host.h"
#include "players/mpeg_play.h"
#include "players/playlist_player.h"
#include "players/random.h"
#include "settings/settings_model.h"
#include "timekeeping/alarm.h"
#include "timekeeping/alerts.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/countdown.h"
#include "timekeeping/modes.h"
#include "timekeeping/reminder_schedule.h"
#include "timekeeping/stopwatch.h"
#include "timekeeping/timekeeping_host.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BleepInt;
class ClockSource;
class DesktopNotifier;
class MediaSystem;
class Mixer;
class SystemShutdown;
class SystemSleep;
class WavePlayer;
class WindowHost;

// The window: its client size, which the panel fills, and where it opens as designed before
// the settings place it.
inline constexpr int kWindowWidth = 160;
inline constexpr int kWindowHeight = 75;
inline constexpr TPoint kDesignedPosition{357, 618};

// The outside services the clock uses; main wires the real ones, tests their fakes.
struct TClockServices {
    const ClockSource& Clock;
    WindowHost& Host;
    BleepInt& Bleep;
    WavePlayer& Wave;
    SystemShutdown& Shutdown;
    Mixer& AudioMixer;
    MediaSystem& Media;
    UiTimerFactory MakeTimer; // timers on the window's event loop
    DesktopNotifier& Notifier;
    // Every notice again, said by a screen reader whatever the desktop shows.
    DesktopNotifier& Spoken;
    WakeUpTimerFactory MakeWakeUpTimer; // timers that wake a suspended computer
    SystemSleep& Sleep;
};

// What a tick leaves for the window to do.
struct TTickResult {
    bool Slow = false;                   // the slow tick ran: the players may have changed
    std::int64_t SteadyMilliseconds = 0; // the steady clock as the tick read it
    TClockTime Now;                      // the wall clock as the tick read it
    int Millisecond = 0;                 // of Now's second, 0..999
    bool FaceDrawn = false;              // the face shows a new second
};

class TClock : private TimekeepingHost,
               private ButtonBarHost,
               private CDPlayerHost,
               private MediaPlayerHost,
               private DesktopPlayerHost {
public:
    explicit TClock(TClockServices services);
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;

    // ---- clock.cpp ----
    // The surfaces the window presents, back to front: the face, the mode label, the track
    // label, the secondary display, the button bar and the volume bar.
    std::array<Canvas*, 6> Surfaces();
    // The platform repaints a surface: fill it with "Background", then call its paint handler.
    void RepaintSurface(Canvas& surface);
    // The mode menu: Alarm, Stopwatch, Timer, CD Player, Media Player, Options, Edit Events,
    // Exit.
    TPopupMenu& ModeMenu() { return PopupMenu1; }
    const TPopupMenu& ModeMenu() const { return PopupMenu1; }

    // ---- startup.cpp: start-up and the ways the program ends ----
    void FormActivate();
    void FormDestroy();
    void Exit1Click();
    // The session is about to end (it may also only be saved): agrees, and the window stays
    // open. Returns the answer.
    bool WMQueryEndSession();
    // The session ends: closes the window the normal way, which ends the program.
    void WMEndSession();

    // ---- window_handling.cpp: moving, minimising and restoring the window ----
    void ApplicationMinimize();
    // The window came back from being minimised, by whatever means: face updates go on and the
    // face shows the time at once.
    void ApplicationRestore();
    // Mouse on the face: the panel, plocha, plocha2 and the two labels share these handlers.
    void plochaMouseDown(TMouseButton button);
    void plochaMouseMove();
    void plochaMouseUp();
    void plochaDblClick();
    // The window system moves the window for the rest of a drag begun on the face (a compositor
    // that places windows itself): the drag ends here without a release.
    void HandDragToSystem();
    void TrayIcon1Click();
    // Centres the window in the primary screen's usable area.
    void CentreWindow();
    // The window's place from "Coordinates" (either part may be missing): brought back within
    // the primary screen's far edges, and centred when no screen would show it.
    void PlaceWindowAt(std::optional<std::int32_t> left, std::optional<std::int32_t> top);
    bool Dragging() const { return Dragging_; }
    // The window opens centred on the screen until "Coordinates" is found at start-up.
    bool WindowCentred() const { return WindowCentred_; }
    bool FaceUpdatesEnabled() const { return FaceUpdatesEnabled_; }

    // ---- companion_libraries.cpp: the dialogs and the events runner in their libraries ----
    void optionbutonClick();
    void RunPlaylistEditor() override;
    void EditEvents1Click();
    // Loads the library, calls its entry with no arguments and releases it again. `afterCall`
    // runs between the call and the release. A library or entry that is missing is not called:
    // the user is told, and the result is false.
    bool CallCompanion(const char* library, const char* entry,
                       const std::function<void()>& afterCall = {});
    // Hands over to the events runner library once the tick is over, the face standing still.
    void CallEventsRunner(std::function<void()> ran) override;
    // The events runner's reminders that have a time; the desktop's notices for them.
    std::optional<int> NextTimedReminder(const TLocalTime& day, int after) override;
    void ShowTimedReminders(const TLocalTime& day, int after, int upTo) override;
    void MissTimedReminders(const TLocalTime& day, int after, int upTo) override;

    // ---- settings.cpp ----
    void LoadSettings();
    const TColors& Colors() const { return Colors_; }

    // ---- tick.cpp: the window's timer ----
    TTickResult Timer1Timer();
    // Whether the window changes between seconds, as of the last tick: the running stopwatch,
    // its blinking split, a countdown under an hour, a blinking editor, or a countdown that ends
    // before the next second. The tick then runs at the steps of "TaskSpeed" as well.
    bool SomethingMoves() const;

    // ---- sleep_and_wake.cpp: the alerts across a suspend ----
    // A wake-up timer fired, or the wall clock was set while one waited; the computer resumed:
    // what fell due is handled at once, the face shows the time, and the timers are set again.
    void WakeUpTimerFired();
    void AfterResume();
    // The computer is about to suspend; the time zone changed: the timers are set again.
    void BeforeSleep();
    void TimeZoneChanged();
    // The alarm's notice: "Snooze", and "Stop" on the alarm's notice or another alert's.
    void NoticeSnooze();
    void NoticeStop(bool ofAlarm);

    // ---- mode_switching.cpp: the clock modes of the mode menu ----
    void Alarm1Click();
    void Stopwatch1Click();
    void Timer2Click();
    TClockMode CurrentMode() const { return CurrentMode_; }
    // 0 the four clock buttons, 1 the six player buttons
    std::uint8_t ButtonSet() const { return ButtonSet_; }

    // ---- mode_display.cpp: the face, the secondary display and the labels ----
    TFace& Face() { return face_; }
    const TFace& Face() const { return face_; }
    TSecondaryDisplay& SecondaryDisplay() { return secondary_; }
    const TSecondaryDisplay& SecondaryDisplay() const { return secondary_; }
    void plochaPaint();
    // What the face, the display and the labels show of the current mode.
    void DrawAlarmSymbol(bool on) override;
    void DrawSmallDisplay(TClockTime time, std::uint8_t style) override;
    void UpdateModeLabels() override;
    void UpdateShutdownSymbol() override;
    // What a screen reader says of the face ("16:42, Friday 18 December 2026") and of the mode
    // display ("Stopwatch 00:01:23 running"); without the running time, a name that changes only
    // when more than a time that runs (the stopwatch's, the countdown's, a track's) does.
    std::string FaceName() const;
    std::string ModeDisplayName(bool withRunningTime) const;

    // ---- bars.cpp: the button bar and the volume bar ----
    TButtonBar& ButtonBar() { return bar_; }
    const TButtonBar& ButtonBar() const { return bar_; }
    TVolumeBar& VolumeBar() { return volume_; }
    const TVolumeBar& VolumeBar() const { return volume_; }
    // X and Y in bar pixels. While a mouse button is held the window keeps reporting moves and
    // the release here, wherever the mouse is.
    void buttonsMouseDown(TMouseButton button, int X, int Y);
    void buttonsMouseMove(TMouseButton button, int X, int Y);
    void buttonsMouseUp(TMouseButton button, int X, int Y);
    // The held mouse button ended without a release reaching the bar (a popup took the mouse,
    // or the grab was lost): no handler runs, and the bar is drawn flat.
    void EndButtonHold();
    // X and Y in bar pixels; the move ignores the button and Y.
    void volumeMouseDown(TMouseButton button, int X, int Y);
    void volumeMouseMove(TMouseButton button, int X, int Y);
    void volumeMouseUp(TMouseButton button, int X, int Y);
    // Runs button `index` of the current set as a click on it does.
    void PressButton(std::uint8_t index);
    // Sets the volume bar's line to `percent` (0 to 100), as a drag does.
    void SetVolumePercent(int percent);

    // ---- keyboard.cpp: the keyboard on the bars ----
    // Tab (or backwards Shift+Tab) moves the focus round the buttons of the set and the volume
    // bar, which is marked under the part that has it; the press runs the focused button; the
    // step moves the focused volume bar by `percent`; the focus goes when the window loses the
    // keyboard.
    void MoveFocus(bool backwards);
    void PressFocused();
    void StepVolume(int percent);
    void ClearFocus();

    // ---- clock_buttons.cpp: the buttons of the Alarm, Stopwatch and Timer modes ----
    void downbuttonClick();
    void upbuttonClick();
    void selectbuttonClick();
    void readbuttonClick();
    TAlarm& Alarm() { return alarm_; }
    const TAlarm& Alarm() const { return alarm_; }
    TStopwatch& Stopwatch() { return stopwatch_; }
    const TStopwatch& Stopwatch() const { return stopwatch_; }
    TCountdown& Countdown() { return countdown_; }
    const TCountdown& Countdown() const { return countdown_; }

    // ---- player_buttons.cpp: the buttons of the player modes, to the mode's player ----
    // One of the six (TPlayerButtons::InBarOrder); nothing in a clock mode.
    void PlayerButtonClick(TPlayerButtons::Button button);

    // ---- cd_player_mode.cpp and media_player_mode.cpp ----
    // The "CD Player" menu item; a device that cannot be opened is reported in the message box.
    void CDPlayer1Click();
    // The "Media Player" menu item; errors of the players are reported in the message box.
    void PlayerClick();
    TCDPlayer& CDPlayer() { return cd_; }
    const TCDPlayer& CDPlayer() const { return cd_; }
    TPlaylistPlayer& MediaPlayer() { return media_; }
    const TPlaylistPlayer& MediaPlayer() const { return media_; }

    // ---- control_macros.cpp: remote control ----
    // The commands another program gives, in a macro or over the desktop's bus: a list file, or
    // one file inserted at the current entry and played alone, in the Media Player mode; a track
    // of the disc in the CD Player mode (nothing where there is no CD device). Null when done,
    // otherwise the text of the error that ended it.
    std::optional<std::string> PlayListFile(const std::string& path);
    std::optional<std::string> PlaySingleFile(const std::string& path);
    std::optional<std::string> PlayDiscTrack(std::uint8_t track);
    // Runs a macro given as its lines: "m3u LISTFILE", "mmd FILE" or "cda TRACKFILE" on the first
    // line; anything else does nothing. Null when its handling completed, otherwise the text of
    // the error that ended it.
    std::optional<std::string> controlExecuteMacro(const std::vector<std::string>& lines);

    // ---- desktop/desktop_player.h: the desktop's media controls, over the players ----
    TDesktopPlayer& DesktopPlayer() { return desktop_; }

private:
    friend struct TClockPeer; // tests: states no user action reaches directly

    // tick.cpp
    void SlowTick();
    // `now` from the wall clock, `steady` from the steady clock (ClockTimeSteady).
    void DrawModeDisplay(TClockTime now, TClockTime steady);
    // sleep_and_wake.cpp: each wake-up timer set to what is due next, or cancelled; made anew,
    // waking the computer or not, when "WakeComputer" changes.
    void SetWakeUpTimers();
    void MakeWakeUpTimers(bool wake);
    // mode_switching.cpp
    void CheckModeMenuItem(std::uint8_t mode);
    void SwitchToClockMode(TClockMode mode);
    // bars.cpp: the bar's buttons, to the handlers of the set.
    void ButtonClick(std::uint8_t buttonSet, std::uint8_t index) override;
    // cd_player_mode.cpp: what the CD player asks of the window.
    bool InCDPlayerMode() const override;
    void PrepareCDPlayerMode() override;
    void DisableCDPlayerItem() override;
    void EnterCDPlayerMode() override;
    void RequestShutdown() override;
    // media_player_mode.cpp: what the media player asks of the window.
    void EndMediaPlayback() override;
    bool InMediaPlayerMode() const override;
    void PrepareMediaPlayerMode() override;
    void EnterMediaPlayerMode() override;
    void ShowTrackCaption(std::string_view caption) override;
    // Both players: the desktop's controls hear of it.
    void PlayerChanged() override { desktop_.Changed(); }
    // Runs a player's handler; an error it raises is shown in the message box.
    void ReportingErrors(const std::function<void()>& handler) override;
    void ChoosePlayerMode(TClockMode mode) override;
    // companion_libraries.cpp
    // After a companion library's call: the face goes on when the window is shown, whatever it
    // was before the call.
    void FaceUpdatesFollowWindow();
    // Makes the call from an event of its own once the tick is over.
    void AfterTheTick(std::function<void()> call);
    // The events runner's window of the start; false when it cannot be called.
    bool RunStartEvents();
    // The events runner's entry for the reminders with a time; false when it cannot be called.
    bool RunTimedReminders(const TLocalTime& day, int after, int upTo,
                           void (*shown)(void*, const char*, const char*), bool showWindow);
    // The mode menu
    TPopupMenu PopupMenu1;
    TMenuItem& Alarm1;
    TMenuItem& Stopwatch1;
    TMenuItem& Timer2;
    TMenuItem& CDPlayer1;
    TMenuItem& Player;
    TMenuItem& N1;
    TMenuItem& Options1;
    TMenuItem& EditEvents1;
    TMenuItem& Exit1;

    TClockServices services_;
    TColors Colors_;
    TClockMode CurrentMode_ = cmAlarm;
    bool FaceUpdatesEnabled_ = false;
    std::uint8_t ButtonSet_ = 0;
    std::int64_t NextSlowTick_ = -1;          // steady milliseconds; -1 until the first tick
    std::int64_t TickSteadyMilliseconds_ = 0; // the steady clock at the last tick
    bool WindowCentred_ = true;
    bool Dragging_ = false;   // a left-button drag of the window is going on
    TPoint GrabOffset_{0, 0}; // cursor minus the window's top-left corner when the drag began

    TFace face_{Colors_};
    TSecondaryDisplay secondary_{Colors_};
    TButtonBar bar_{Colors_, ButtonSet_, *this};
    TVolumeBar volume_{Colors_, services_.AudioMixer, services_.Host};
    TAlerts alerts_{services_.Wave,     services_.Bleep,  services_.Shutdown,
                    services_.Notifier, services_.Spoken, services_.Sleep};
    TAlarm alarm_{services_.Clock, alerts_, *this};
    TStopwatch stopwatch_{services_.Clock, *this};
    TCountdown countdown_{services_.Clock, alerts_, *this};
    TReminderSchedule reminders_{services_.Clock, alerts_, *this};
    // The alarm's, the snooze's and the countdown's; none before the settings are loaded.
    std::unique_ptr<WakeUpTimer> alarmWakeUp_, snoozeWakeUp_, countdownWakeUp_;
    bool wakeComputer_ = true; // "WakeComputer" of "System"
    // Calls made once the tick is over (the windows of the events runner), each by a timer of
    // its own so that one open window does not hold back the next.
    struct TAfterTick {
        std::unique_ptr<UiTimer> Opener;
        bool Done = false;
    };
    std::list<TAfterTick> afterTick_;
    // The media player component, shared by the CD player and the media player.
    TMediaPlayer player_{services_.Media};
    TRandom random_;
    TCDPlayer cd_{services_.Media, player_, random_, *this};
    TMPEGPlayer mpeg_{services_.MakeTimer}; // MP3 and MP2 files
    TPlaylistPlayer media_{player_, mpeg_, random_, *this};
    TDesktopPlayer desktop_{CurrentMode_, cd_, media_, player_, mpeg_, *this};
};
