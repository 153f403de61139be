// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/prefwin/options_model.h"

#include "settings/ini_sys.h"
#include "settings/setting_values.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Holds the settings as text in two maps, one as read and one as edited, and derives numbers,
// switches and word codes from that text on demand. Read fills both maps from the key table, which
// also supplies the defaults, so it has to run before any getter. Setters touch only the edited
// map, and mostly leave text alone that already means the requested value. Save compares the two
// maps, writes the differences and brings the read map up to date. The locked mixer lines follow
// the same read-and-edited pattern, but are written as one list.
constexpr std::string_view kOn[] = {"On", "Off"};
constexpr std::string_view kTrue[] = {"True", "False"};
constexpr std::string_view kAlertActions[] = {"Nothing", "Sound alert", "Speaker alert",
                                              "Shutdown"};
constexpr std::string_view kGongActions[] = {"Inactive", "Sound alert", "Speaker alert"};
constexpr std::string_view kStartModes[] = {"Alarm", "Stopwatch", "Timer", "CD Player",
                                            "Media Player"};

// An empty SecondDefault still tells Read to keep the file's second value; with null it is
// dropped. The default of "StartWith" is deliberately usable without being in its word list: Word
// then gives -1.
constexpr TOptionKey kKeys[] = {
    {"Colors", "Background", "12632256", nullptr},
    {"Colors", "Numbers", "0", nullptr},
    {"Colors", "AlarmSymbol", "0", nullptr},
    {"Colors", "ShutdownSymbol", "0", nullptr},
    {"Colors", "ModeText", "0", nullptr},
    {"Colors", "Day+Year", "0", nullptr},
    {"Colors", "Track", "0", nullptr},
    {"Colors", "Button", "8421504", nullptr},
    {"Colors", "Buttontext", "65535", nullptr},
    {"Colors", "Volume", "65535", nullptr},
    {"Colors", "Volumetext", "16777215", nullptr},
    {"Colors", "Volumeborder", "8421504", nullptr},
    {"CD Player", "Shuffel", "Off", nullptr, kOn},
    {"CD Player", "Repeat", "Off", "2", kOn},
    {"CD Player", "AutoplayCD", "Off", nullptr, kOn},
    {"CD Player", "DisplayMode", "TrackPosition", nullptr, kCDDisplayWords},
    {"CD Player", "Shutdown", "Off", nullptr, kOn},
    {"Media Player", "Repeat", "Off", "2", kOn},
    {"Media Player", "Shuffel", "Off", nullptr, kOn},
    {"Media Player", "Shutdown", "Off", nullptr, kOn},
    {"Audio", "DisplayMode", "TrackPosition", nullptr, kAudioDisplayWords},
    {"Audio", "Mp3Priority", "Normal", nullptr, kPriorityWords},
    {"Video", "DisplayMode", "Frames", nullptr, kVideoDisplayWords},
    {"Video", "CloseWin", "Off", nullptr, kOn},
    {"Wave Files", "AlarmWave", "Nothing", "", kAlertActions},
    {"Wave Files", "GongWave", "Inactive", "", kGongActions},
    {"Wave Files", "TimerWave", "Nothing", "", kAlertActions},
    {"System", "TaskSpeed", "300", nullptr},
    {"System", "StayOnTop", "False", nullptr, kTrue},
    {"System", "EventDelay", "10", nullptr},
    {"System", "CheckOnce", "False", nullptr, kTrue},
    {"System", "UseEvents", "False", nullptr, kTrue},
    {"System", "Notifications", "True", nullptr, kTrue},
    {"System", "WakeComputer", "True", nullptr, kTrue},
    {"System", "SnoozeMinutes", "5", nullptr},
    {"System", "MissedAlertMinutes", "10", nullptr},
    {"System", "StartWith", "None", nullptr, kStartModes},
    {"Common", "Alarm", "0", "0"},
    {"Common", "Timer", "0", "0"},
    {"Common", "TimerReload", "Off", nullptr, kOn},
};

// The file's "?" stands for an empty value.
std::string Unmarked(std::string value) {
    return value == "?" ? std::string() : value;
}

constexpr int kMostLockedLines = 31;

} // namespace

std::span<const TOptionKey> OptionKeys() {
    return kKeys;
}

// The reference points into the static table, so it stays valid for the life of the program.
const TOptionKey& OptionsModel::Key(std::string_view section, std::string_view key) const {
    for (const TOptionKey& k : kKeys)
        if (section == k.Section && key == k.Key)
            return k;
    std::abort(); // the dialog asked for a key it does not offer
}

// Unlike the const overload, this inserts an empty entry for an unknown name. Save looks each name
// up in read_ with at(), which throws for a name that Read did not put there.
OptionsModel::Entry& OptionsModel::Current(std::string_view section, std::string_view key) {
    return current_[Name(section, key)];
}

const OptionsModel::Entry& OptionsModel::Current(std::string_view section,
                                                 std::string_view key) const {
    return current_.at(Name(section, key));
}

void OptionsModel::Read() {
    // Lives to the end of the function, so it spans the mixer reads as well as the key table.
    IniLoadScope load;
    for (const TOptionKey& k : kKeys) {
        TIniEntry entry = IniReadValue(k.Section, k.Key);
        // Has to follow its own read directly, because the error state is shared by all calls of
        // the settings module.
        const bool found = IniLastError() == 0;
        Entry value =
            found ? Entry(Unmarked(std::move(entry.Value)),
                          k.SecondDefault ? Unmarked(std::move(entry.SecondValue)) : std::string())
                  : Entry(k.Default, k.SecondDefault ? k.SecondDefault : "");
        // Copied first and moved second; the other way round read_ would receive emptied strings.
        read_[Name(k.Section, k.Key)] = value;
        current_[Name(k.Section, k.Key)] = std::move(value);
    }
    readLockedLines_.clear();
    // Text that is not a number counts as no locked lines.
    const std::int32_t count = SettingNumber(IniReadValue("MixerLock", "Num").Value).value_or(0);
    for (std::int32_t i = 0; i < std::min(count, kMostLockedLines); ++i) {
        const TIniEntry line = IniReadValue("MixerLock", std::to_string(i));
        // A line without a numeric level is skipped, so the list can be shorter than the count.
        // Levels are clamped: 20 becomes 15 and -3 becomes 0.
        if (const auto level = SettingNumber(line.SecondValue); IniLastError() == 0 && level)
            readLockedLines_.push_back({line.Value, std::clamp(*level, 0, 15)});
    }
    // Both lists start equal, so clamping or skipping alone does not make Save write.
    lockedLines_ = readLockedLines_;
}

const std::string& OptionsModel::Value(std::string_view section, std::string_view key) const {
    return Current(section, key).first;
}

const std::string& OptionsModel::Second(std::string_view section, std::string_view key) const {
    return Current(section, key).second;
}

void OptionsModel::SetValue(std::string_view section, std::string_view key, std::string value) {
    Current(section, key).first = std::move(value);
}

void OptionsModel::SetSecond(std::string_view section, std::string_view key, std::string second) {
    Current(section, key).second = std::move(second);
}

std::int32_t OptionsModel::Number(std::string_view section, std::string_view key) const {
    return SettingNumber(Value(section, key))
        .value_or(SettingNumber(Key(section, key).Default).value_or(0));
}

std::int32_t OptionsModel::SecondNumber(std::string_view section, std::string_view key) const {
    return SettingNumber(Second(section, key))
        .value_or(
            SettingNumber(Key(section, key).SecondDefault ? Key(section, key).SecondDefault : "")
                .value_or(0));
}

// Text that is no number is replaced even when the number matches the default. With "abc" in
// "TaskSpeed", Number gives 300, and setting 300 still writes "300".
void OptionsModel::SetNumber(std::string_view section, std::string_view key, std::int32_t number) {
    if (Number(section, key) != number || !SettingNumber(Value(section, key)))
        SetValue(section, key, std::to_string(number));
}

void OptionsModel::SetSecondNumber(std::string_view section, std::string_view key,
                                   std::int32_t number) {
    if (SecondNumber(section, key) != number || !SettingNumber(Second(section, key)))
        SetSecond(section, key, std::to_string(number));
}

// Needs a key with Words. Text other than the first word, unknown text included, counts as off.
bool OptionsModel::Switch(std::string_view section, std::string_view key) const {
    return Value(section, key) == Key(section, key).Words[0];
}

// Unknown text already reads as off, so switching it off leaves that text as it is.
void OptionsModel::SetSwitch(std::string_view section, std::string_view key, bool on) {
    if (Switch(section, key) != on)
        SetValue(section, key, std::string(Key(section, key).Words[on ? 0 : 1]));
}

int OptionsModel::Word(std::string_view section, std::string_view key) const {
    const TOptionKey& k = Key(section, key);
    // Returns -1 for unlisted text, which lets the caller tell it from code 0 and fall back to the
    // default.
    const auto code = [&](std::string_view value) -> int {
        for (std::size_t i = 0; i < k.Words.size(); ++i)
            if (value == k.Words[i])
                return int(i);
        if (std::string_view(k.Section) == "Wave Files" && (value == "On" || value == "Off"))
            return value == "On" ? 1 : 0;
        return -1;
    };
    const int current = code(Value(section, key));
    return current >= 0 ? current : code(k.Default);
}

void OptionsModel::SetWord(std::string_view section, std::string_view key, int code) {
    const TOptionKey& k = Key(section, key);
    // Keeps wording that already has this code: "On" in "AlarmWave" reads as 1, so setting 1 does
    // not turn it into "Sound alert".
    if (Word(section, key) == code)
        return;
    // A code outside the list, such as -1 from an empty selection, stores the default; for
    // "StartWith" that is "None".
    SetValue(section, key,
             code >= 0 && std::size_t(code) < k.Words.size() ? std::string(k.Words[code])
                                                             : std::string(k.Default));
}

bool OptionsModel::Save(std::uint8_t& error) {
    // The result is dropped on purpose, so that an error from before the save is not taken for one
    // of the first write.
    IniLastError();
    const auto written = [&] {
        error = IniLastError();
        return error == 0;
    };
    // Runs in the map's order, by section and then key, not in the order of the table.
    for (const auto& [name, value] : current_) {
        if (value == read_.at(name))
            continue;
        IniWriteValue(name.first, name.second, value.first, value.second);
        if (!written())
            return false;
        // Recorded after each successful write, so a retry after a failure skips the keys already
        // written.
        read_[name] = value;
    }
    // One changed line rewrites the whole list, since the lines are stored under their positions.
    if (lockedLines_ != readLockedLines_) {
        for (std::size_t i = 0; i < lockedLines_.size(); ++i) {
            IniWriteValue("MixerLock", std::to_string(i), lockedLines_[i].Name,
                          std::to_string(lockedLines_[i].Level));
            if (!written())
                return false;
        }
        IniWriteValue("MixerLock", "Num", std::to_string(lockedLines_.size()), "");
        if (!written())
            return false;
        readLockedLines_ = lockedLines_;
    }
    return true;
}
