// SPDX-License-Identifier: GPL-3.0-or-later
// A settings load: the components' settings read from "clock.ini" and applied, and those that
// act on the window applied at once, in the order the program has always applied them.
#include "app/clock/clock.h"
#include "audio/mixer.h"
#include "platform/window_host.h"
#include "settings/load_settings.h"

namespace {

// An "Alarm" or "Timer" key read over the time held.
TClockTime WithHoursMinutes(TClockTime time, const THoursMinutes& read) {
    if (!read.Found)
        return time;
    time.Hour = read.Hour.value_or(time.Hour);
    time.Minute = read.Minute.value_or(time.Minute);
    time.Second = 0;
    time.Hundredth = 0;
    return time;
}

} // namespace

void TClock::LoadSettings() {
    // What is absent from the file keeps the value held.
    TSettings settings;
    settings.Colors = Colors_;
    settings.CD = cd_.Settings();
    settings.Media = media_.Settings();
    settings.Audio = media_.AudioSettings();
    settings.Video = media_.VideoSettings();
    settings.AlarmAction = alarm_.AlarmAction();
    settings.GongAction = alarm_.GongAction();
    settings.TimerAction = countdown_.TimerAction();
    settings.TimerReload = countdown_.TimerReload();
    settings.EventDelay = alarm_.EventDelay();
    settings.CheckOnce = alarm_.CheckOnce();
    const bool mixer = services_.AudioMixer.DeviceCount() > 0;
    ReadSettings(settings, mixer);

    Colors_ = settings.Colors;
    secondary_.ModeLabel().SetFontColor(Colors_.ModeText);
    secondary_.TrackLabel().SetFontColor(Colors_.Track);
    cd_.ApplySettings(settings.CD);
    media_.ApplySettings(settings.Media, settings.Audio, settings.Video);

    volume_.ClearMixerLocks();
    if (mixer) {
        // The list holds 31 entries; the locks after it is full are not looked at.
        for (const TMixerLockSetting& lock : settings.MixerLocks) {
            if (volume_.MixerLocksFull())
                break;
            volume_.AddMixerLock(lock.LineName, lock.Level);
        }
        volume_.MixerControlChange();
    }

    alarm_.SetAlarmAlert(settings.AlarmAction, std::move(settings.AlarmWaveFile));
    alarm_.SetGongAlert(settings.GongAction, std::move(settings.GongWaveFile));
    countdown_.SetTimerAlert(settings.TimerAction, std::move(settings.TimerWaveFile));

    if (settings.CoordinatesFound)
        PlaceWindowAt(settings.Left, settings.Top);

    if (settings.TaskSpeed)
        services_.Host.SetTaskSpeed(*settings.TaskSpeed);

    alarm_.SetAlarmTime(WithHoursMinutes(alarm_.AlarmTime(), settings.AlarmTime));
    countdown_.SetTimerSet(WithHoursMinutes(countdown_.TimerSet(), settings.TimerSet));
    if (settings.TimerReload)
        countdown_.SetTimerReload();

    services_.Host.SetStayOnTop(settings.StayOnTop);
    EditEvents1.Enabled = settings.UseEvents;
    alarm_.SetEvents(settings.UseEvents, settings.EventDelay, settings.CheckOnce);
    if (settings.UseEvents && settings.CheckOnce && settings.EventDate == alarm_.TodayShortDate())
        alarm_.MarkEventsDone();
    alerts_.SetNotifications(settings.Notifications);
    alerts_.SetMissedAlertMinutes(settings.MissedAlertMinutes);
    alarm_.SetSnoozeMinutes(settings.SnoozeMinutes);
    if (!alarmWakeUp_ || settings.WakeComputer != wakeComputer_)
        MakeWakeUpTimers(settings.WakeComputer);
    SetWakeUpTimers();

    secondary_.ModeLabel().SetColor(Colors_.Background);
    secondary_.TrackLabel().SetColor(Colors_.Background);
    services_.Host.RepaintWindow();
    volume_.volumePaint();
    bar_.buttonsPaint();

    if (CurrentMode_ == cmCDPlayer && !cd_.InPlay())
        cd_.RebuildTrackOrderKeepingTrack();
}
