// TClock is the main window's logic: it owns all of the program's state and every handler of
// the window, its menus and its tick. It knows no toolkit; the window front end forwards events
// to it and presents its surfaces.
#pragma once

#include "platform/canvas.h"
#include "platform/popup_menu.h"
#include "settings/settings_model.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/modes.h"

#include <cstdint>

class BleepInt;
class ClockSource;
class MediaSystem;
class Mixer;
class SystemShutdown;
class WavePlayer;
class WindowHost;

// The outside services the clock uses; main wires the real ones, tests their fakes.
struct TClockServices {
    const ClockSource& Clock;
    WindowHost& Host;
    BleepInt& Bleep;
    WavePlayer& Wave;
    SystemShutdown& Shutdown;
    Mixer& AudioMixer;
    MediaSystem& Media;
};

class TClock {
public:
    explicit TClock(TClockServices services);
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;

    // ---- Start-up, shut-down and window handling ----
    void FormActivate();
    void FormDestroy();
    void Exit1Click();
    // The platform repaints a surface: fill it with "Background", then call its paint handler.
    void RepaintSurface(Canvas& surface);

    // The window's paint surfaces, at their places in the 160 x 75 panel.
    Canvas plocha{161, 33}; // the face, at 0, 0
    Canvas plocha2{73, 23}; // the secondary display, at 88, 32
    Canvas buttons{97, 14}; // the button bar, at 1, 58
    Canvas volume{65, 15};  // the volume bar, at 98, 58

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

    // ---- Settings ----
    TColors Colors;
    bool CDShutdown = false;    // "Shutdown" of "CD Player"
    bool MediaShutdown = false; // "Shutdown" of "Media Player"

    // ---- Tick and modes ----
    void Timer1Timer();
    void SlowTick();
    void CheckModeMenuItem(std::uint8_t mode);
    void Alarm1Click();
    void Stopwatch1Click();
    void Timer2Click();

    TClockMode CurrentMode = cmAlarm;
    std::uint8_t AlarmState = asOff;
    std::uint8_t StopwatchState = swStopped;
    std::uint8_t TimerState = tsIdle;
    TClockTime AlarmTime;
    TClockTime TimerSet;
    TClockTime TimerStart;       // time of day the running countdown period counts from
    TClockTime TimerPaused;      // remaining time while the countdown is held
    TClockTime StopwatchStart;   // time of day the running stopwatch counts from
    TClockTime StopwatchElapsed; // stopwatch time at the last stop
    TClockTime StopwatchSplit;   // split time held on the display
    TClockTime FaceTime;         // the time last drawn on the face
    bool FaceUpdatesEnabled = false;
    std::uint8_t ButtonSet = 0; // 0 the four clock buttons, 1 the six player buttons
    std::uint8_t SlowTickCountdown = 5;

    // ---- Face ----
    void DrawFaceTime(int x, int y);
    void DrawFaceDate(int x, int y);
    void DrawAlarmSymbol(bool on);
    void DrawShutdownSymbol(bool on);
    void UpdateShutdownSymbol();
    void plochaPaint();

    // ---- Secondary display and labels ----
    void DrawSmallDisplay(TClockTime time, std::uint8_t style);
    void UpdateModeLabels();
    void plocha2Paint();

    // ---- Button bar ----
    void ClearButtonBar();
    void buttonsPaint();

    // The seconds of FaceTime at the last mouse move over the bar; 60 when no highlight is
    // pending.
    std::uint8_t ButtonHoverSecond = 0;

    // ---- Clock buttons (Alarm, Stopwatch and Timer modes) ----
    void downbuttonClick();
    void upbuttonClick();
    void selectbuttonClick();
    void readbuttonClick();

    // ---- Volume bar ----
    void volumePaint();

    // ---- Alarm and events ----
    void CheckAlarm(TClockTime now);
    void CheckGong(TClockTime now);
    void RunDueEvents();
    // The Alarm mode's read and select buttons: arm or disarm; open, step and close the editor.
    void AlarmReadClick();
    void AlarmSelectClick();
    // Hands over to the events runner library, then stores today's date as "EventDate".
    void RunEventsLibrary();
    // The alert of the alarm or the countdown; `pattern` is the speaker pattern it plays.
    void PerformAlert(TAlertAction action, const std::string& waveFile, std::uint8_t pattern);
    // Today's date written with ShortDateFormat, as "EventDate" of "Common" holds it.
    std::string TodayShortDate() const;
    // The strftime pattern of the locale's short date format (nl_langinfo(D_FMT)).
    static std::string LocaleShortDateFormat();

    TAlertAction AlarmAction = aaNone; // "AlarmWave" of "Wave Files"
    std::string AlarmWaveFile;
    TAlertAction GongAction = aaNone; // "GongWave" of "Wave Files"; never aaShutdown
    std::string GongWaveFile;
    TClockTime AlarmLastTime;        // the previous armed tick; 00:00:00.00 while there was none
    std::uint8_t GongLastMinute = 0; // the minutes of the previous tick
    bool EventsEnabled = false;      // "UseEvents" of "System"
    bool EventsDone = false;         // the events runner has run, or need not run today
    bool CheckOnce = false;          // "CheckOnce" of "System": one events run a day at most
    std::uint16_t EventDelay = 10;   // "EventDelay" of "System", in slow ticks
    std::uint16_t EventDelayCount = 0;
    // Tests replace it to be independent of the machine's locale.
    std::string ShortDateFormat = LocaleShortDateFormat();

    // ---- Stopwatch and countdown timer ----
    void CheckTimerExpiry(TClockTime now);
    // The read and select buttons of the Stopwatch and the Timer modes.
    void StopwatchReadClick();
    void StopwatchSelectClick();
    void TimerReadClick();
    void TimerSelectClick();

    TAlertAction TimerAction = aaNone; // "TimerWave" of "Wave Files"
    std::string TimerWaveFile;
    bool TimerReload = false; // "TimerReload" of "Common"

    // ---- Player buttons (CD Player and Media Player modes) ----
    void ejectbuttonClick();
    void playbuttonClick();
    void stopbuttonClick();
    void prevbuttonClick();
    void pausebuttonClick();
    void nextbuttonClick();

    // ---- CD player ----
    void CDPlayer1Click();
    void FollowCDPlayback();
    void RefreshCDMode();
    void ReleaseCDPlayer();

    std::uint8_t CDPlayState = 0;

    // ---- Media player ----
    void PlayerClick();
    void FollowMediaPlayback();
    void RefreshMediaMode();
    void ReleaseMediaPlayer();

    std::uint8_t MediaPlayState = 0;

private:
    void SwitchToClockMode(TClockMode mode);
    void DrawModeDisplay(TClockTime now);

    TClockServices services_;
};
