// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every setting of "clock.ini". A value in the wrong form counts as absent: numbers and
// words keep what they held, switches read as off.
#include "settings/load_settings.h"

#include "settings/color_keys.h"
#include "settings/ini_sys.h"
#include "settings/setting_values.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// One key of one section, and whether it was in the file.
struct TSetting {
    TIniEntry Entry;
    bool Found;

    std::optional<std::int32_t> Number() const { return SettingNumber(Entry.Value); }
    std::optional<std::int32_t> SecondNumber() const { return SettingNumber(Entry.SecondValue); }
    bool Is(std::string_view word) const { return Entry.Value == word; }
};

TSetting Read(const char* section, const char* key) {
    TIniEntry entry = IniReadValue(section, key);
    return {std::move(entry), IniLastError() == 0};
}

template <typename T> void ApplyNumber(T& setting, std::optional<std::int32_t> number) {
    if (number)
        setting = T(*number); // the low bits
}

template <std::size_t N>
void ApplyWord(std::uint8_t& setting, const TSetting& read, const std::string_view (&words)[N]) {
    if (auto code = SettingWord(read.Entry.Value, words))
        setting = *code;
}

void ReadColors(TColors& colors) {
    for (const TColorKey& key : kColorKeys)
        ApplyNumber(colors.*key.Color, Read("Colors", key.Name).Number());
}

// "Repeat" is a switch with the number of passes as its second value, which applies whenever
// it is a number, whatever the switch says.
void ReadRepeat(const char* section, bool& repeat, std::uint8_t& passes) {
    const TSetting read = Read(section, "Repeat");
    repeat = read.Is("On");
    ApplyNumber(passes, read.SecondNumber());
}

void ReadPlayers(TCDPlayerSettings& cd, TMediaPlayerSettings& media, TAudioSettings& audio,
                 TVideoSettings& video) {
    cd.Shuffle = Read("CD Player", "Shuffel").Is("On");
    ReadRepeat("CD Player", cd.Repeat, cd.RepeatPasses);
    cd.Autoplay = Read("CD Player", "AutoplayCD").Is("On");
    ApplyWord(cd.DisplayMode, Read("CD Player", "DisplayMode"), kCDDisplayWords);
    cd.Shutdown = Read("CD Player", "Shutdown").Is("On");

    ReadRepeat("Media Player", media.Repeat, media.RepeatPasses);
    media.Shuffle = Read("Media Player", "Shuffel").Is("On");
    media.Shutdown = Read("Media Player", "Shutdown").Is("On");

    ApplyWord(audio.DisplayMode, Read("Audio", "DisplayMode"), kAudioDisplayWords);
    const TSetting priority = Read("Audio", "Mp3Priority");
    if (SettingWord(priority.Entry.Value, kPriorityWords))
        audio.Mp3Priority = priority.Entry.Value;

    ApplyWord(video.DisplayMode, Read("Video", "DisplayMode"), kVideoDisplayWords);
    const TSetting closeWin = Read("Video", "CloseWin");
    if (closeWin.Is("On") || closeWin.Is("Off"))
        video.CloseWin = closeWin.Is("On");
}

struct TActionWord {
    std::string_view Word;
    TAlertAction Action;
};

// The first value of an alert's key picks its action; the second is the wave file to play,
// kept exactly as read ("?" when the key is missing, empty when the file cannot be read).
void ReadAlert(const char* key, std::initializer_list<TActionWord> words, TAlertAction& action,
               std::string& waveFile) {
    const TSetting read = Read("Wave Files", key);
    for (const TActionWord& word : words)
        if (read.Entry.Value == word.Word)
            action = word.Action;
    waveFile = read.Entry.SecondValue;
}

} // namespace

void ReadSettings(TSettings& settings, bool readMixerLocks) {
    const IniLoadScope load; // the file is read once for all the keys below
    IniSetFileName("clock.ini");

    ReadColors(settings.Colors);
    ReadPlayers(settings.CD, settings.Media, settings.Audio, settings.Video);

    settings.MixerLocks.clear();
    if (readMixerLocks) {
        // Keys "0" to Num-1 name the locked lines. A garbage Num must not turn the load into
        // millions of file reads, so the scan stops early.
        constexpr std::int32_t kMostKeys = 1000;
        const auto num = Read("MixerLock", "Num").Number().value_or(0);
        for (std::int32_t i = 0; i < std::min(num, kMostKeys); ++i) {
            const TSetting lock = Read("MixerLock", std::to_string(i).c_str());
            if (auto level = lock.SecondNumber())
                settings.MixerLocks.push_back({lock.Entry.Value, *level});
        }
    }

    const std::initializer_list<TActionWord> alarmWords = {
        {"On", aaWave},      {"Sound alert", aaWave},      {"Off", aaNone},
        {"Nothing", aaNone}, {"Speaker alert", aaSpeaker}, {"Shutdown", aaShutdown}};
    ReadAlert("AlarmWave", alarmWords, settings.AlarmAction, settings.AlarmWaveFile);
    // The gong cannot shut the computer down.
    ReadAlert("GongWave",
              {{"On", aaWave},
               {"Sound alert", aaWave},
               {"Off", aaNone},
               {"Inactive", aaNone},
               {"Speaker alert", aaSpeaker}},
              settings.GongAction, settings.GongWaveFile);
    ReadAlert("TimerWave", alarmWords, settings.TimerAction, settings.TimerWaveFile);

    const TSetting coordinates = Read("Environment", "Coordinates");
    settings.CoordinatesFound = coordinates.Found;
    settings.Left = coordinates.Found ? coordinates.Number() : std::nullopt;
    settings.Top = coordinates.Found ? coordinates.SecondNumber() : std::nullopt;

    const TSetting taskSpeed = Read("System", "TaskSpeed");
    settings.TaskSpeed = taskSpeed.Found ? taskSpeed.Number() : std::nullopt;

    // Hours or minutes out of their range would never be reached on the clock and would break
    // the time arithmetic, so they count as absent like any value in the wrong form.
    auto readHoursMinutes = [](const char* key, THoursMinutes& time) {
        const TSetting read = Read("Common", key);
        time = THoursMinutes();
        time.Found = read.Found;
        if (!read.Found)
            return;
        if (auto hours = read.Number(); hours && *hours >= 0 && *hours <= 23)
            time.Hour = std::uint16_t(*hours);
        if (auto minutes = read.SecondNumber(); minutes && *minutes >= 0 && *minutes <= 59)
            time.Minute = std::uint16_t(*minutes);
    };
    readHoursMinutes("Alarm", settings.AlarmTime);
    readHoursMinutes("Timer", settings.TimerSet);
    // Once on, these two stay on until the program ends.
    if (const TSetting reload = Read("Common", "TimerReload"); reload.Found && reload.Is("On"))
        settings.TimerReload = true;

    settings.StayOnTop = Read("System", "StayOnTop").Is("True");
    if (const TSetting delay = Read("System", "EventDelay"); delay.Found)
        ApplyNumber(settings.EventDelay, delay.Number());
    if (Read("System", "CheckOnce").Is("True"))
        settings.CheckOnce = true;
    settings.UseEvents = Read("System", "UseEvents").Is("True");
    settings.EventDate =
        settings.UseEvents && settings.CheckOnce ? Read("Common", "EventDate").Entry.Value : "";
    settings.Notifications = !Read("System", "Notifications").Is("False");
    settings.WakeComputer = !Read("System", "WakeComputer").Is("False");
    const auto readMinutes = [](const char* key, std::int32_t lowest, std::uint16_t& minutes) {
        if (const auto read = Read("System", key).Number();
            read && *read >= lowest && *read <= 1440)
            minutes = std::uint16_t(*read);
    };
    readMinutes("SnoozeMinutes", 1, settings.SnoozeMinutes);
    readMinutes("MissedAlertMinutes", 0, settings.MissedAlertMinutes);
}
