// The alarm, the hourly gong and the daily events.
#include "app/clock.h"
#include "platform/clock_source.h"
#include "settings/ini_sys.h"
#include "timekeeping/alerts.h"
#include "timekeeping/bleep_int.h"
#include "timekeeping/digit_editor.h"

#include <ctime>
#include <langinfo.h>
#include <string>

void TClock::AlarmReadClick() {
    if (AlarmState == asOff) {
        AlarmState = asArmed;
        DrawAlarmSymbol(true);
    } else if (AlarmState == asArmed) {
        AlarmState = asOff;
        DrawAlarmSymbol(false);
    }
}

// Closing the editor saves the time and always arms the alarm.
void TClock::AlarmSelectClick() {
    if (AlarmState == asOff || AlarmState == asArmed) {
        AlarmState = asEditHourTens;
        return;
    }
    if (SelectNextDigit(AlarmState, AlarmTime))
        return;
    AlarmState = asArmed;
    DrawAlarmSymbol(true);
    IniWriteValue("Common", "Alarm", std::to_string(AlarmTime.Hour),
                  std::to_string(AlarmTime.Minute));
    DrawSmallDisplay(AlarmTime, 11);
}

void TClock::PerformAlert(TAlertAction action, const std::string& waveFile, std::uint8_t pattern) {
    switch (action) {
    case aaWave:
        PlayWaveAlert(services_.Wave, waveFile);
        break;
    case aaSpeaker:
        services_.Bleep.BeepPattern(pattern);
        break;
    case aaShutdown:
        ShutdownSystem(services_.Shutdown);
        break;
    case aaNone:
        break;
    }
}

// The alarm goes off when its time lies after the previous armed tick and no later than this
// one. The previous tick is left out, or a tick landing exactly on the alarm time would sound it
// a second time on the next tick. The interval does not wrap, so an alarm at 00:00 is never
// inside it, and after a pause in the armed ticks it reaches back over the whole gap.
void TClock::CheckAlarm(TClockTime now) {
    if (AlarmState != asArmed)
        return;
    const bool due = !ClockTimeLess(now, AlarmTime) && ClockTimeLess(AlarmLastTime, AlarmTime) &&
                     AlarmLastTime != TClockTime{};
    if (due)
        PerformAlert(AlarmAction, AlarmWaveFile, 3);
    AlarmLastTime = now;
}

// Minutes that go down mean a new hour, or a clock set back.
void TClock::CheckGong(TClockTime now) {
    if (now.Minute < GongLastMinute) {
        if (GongAction == aaWave)
            PlayWaveAlert(services_.Wave, GongWaveFile);
        else if (GongAction == aaSpeaker)
            services_.Bleep.BeepPattern(2);
    }
    GongLastMinute = std::uint8_t(now.Minute);
}

void TClock::RunDueEvents() {
    ++EventDelayCount;
    if (EventDelayCount <= EventDelay)
        return;
    RunEventsLibrary();
}

// The events are marked done before the call: the runner may show a window, and a slow tick
// nested in its event loop must not start it again. A runner that cannot be called has not
// carried out the day's events, so their date is not stored then.
void TClock::RunEventsLibrary() {
    FaceUpdatesEnabled = false;
    EventsDone = true;
    UpdateModeLabels();
    if (CallCompanion("diaryrun.dll", "eventrun"))
        IniWriteValue("Common", "EventDate", TodayShortDate(), "");
    FaceUpdatesEnabled = true;
}

std::string TClock::TodayShortDate() const {
    const TLocalTime today = services_.Clock.Now();
    tm date{};
    date.tm_year = today.Year - 1900;
    date.tm_mon = today.Month - 1;
    date.tm_mday = today.Day;
    timegm(&date); // fills in the weekday and the day of the year
    char text[128];
    const std::size_t length = strftime(text, sizeof text, ShortDateFormat.c_str(), &date);
    return std::string(text, length);
}

std::string TClock::LocaleShortDateFormat() {
    return nl_langinfo(D_FMT);
}
