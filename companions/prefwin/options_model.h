// SPDX-License-Identifier: GPL-3.0-or-later
// What the options dialog edits: every key of "clock.ini" the clock reads, held in the file's
// own words. It reads them all at once and writes back only the keys whose value the user
// changed, each through the settings-file module, so keys it does not know, other sections,
// comments and the order of the other lines stay as they were.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A key of the settings file and how its values read.
struct TOptionKey {
    const char* Section;
    const char* Key;
    const char* Default;       // first value when the key is missing or unreadable
    const char* SecondDefault; // second value likewise; null when the key has none
    // Words of a switch ("On", "Off" or "True", "False") or of a word list, in code order.
    std::span<const std::string_view> Words = {};
};

// Every key the dialog offers, the locked mixer lines aside.
std::span<const TOptionKey> OptionKeys();

// One locked mixer line: the name of its volume-menu item and a level from 0 to 15.
struct TLockedLine {
    std::string Name;
    int Level = 15;
    bool operator==(const TLockedLine&) const = default;
};

class OptionsModel {
public:
    // Reads every key from the settings file set with IniSetFileName; a key that cannot be
    // read keeps its default.
    void Read();

    // The values as the file words them.
    const std::string& Value(std::string_view section, std::string_view key) const;
    const std::string& Second(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, std::string value);
    void SetSecond(std::string_view section, std::string_view key, std::string second);

    // The value as a number, or as the default's number when it is not one.
    std::int32_t Number(std::string_view section, std::string_view key) const;
    std::int32_t SecondNumber(std::string_view section, std::string_view key) const;
    void SetNumber(std::string_view section, std::string_view key, std::int32_t number);
    void SetSecondNumber(std::string_view section, std::string_view key, std::int32_t number);

    // Switches: on when the value is the first of the key's words.
    bool Switch(std::string_view section, std::string_view key) const;
    void SetSwitch(std::string_view section, std::string_view key, bool on);

    // Word lists: the code of the value, the default's code when it is not listed (-1 when the
    // default is no word either). Wave actions also read "On" as 1 and "Off" as 0, as the clock
    // does.
    int Word(std::string_view section, std::string_view key) const;
    void SetWord(std::string_view section, std::string_view key, int code);

    const std::vector<TLockedLine>& LockedLines() const { return lockedLines_; }
    void SetLockedLines(std::vector<TLockedLine> lines) { lockedLines_ = std::move(lines); }

    // Writes the keys whose value differs from what was read. False, with the error code of
    // the settings-file module in `error`, at the first write that fails; the keys written
    // before it stay written, and the file is never left half-written.
    bool Save(std::uint8_t& error);

private:
    using Entry = std::pair<std::string, std::string>;
    using Name = std::pair<std::string, std::string>;
    const TOptionKey& Key(std::string_view section, std::string_view key) const;
    Entry& Current(std::string_view section, std::string_view key);
    const Entry& Current(std::string_view section, std::string_view key) const;

    std::map<Name, Entry> read_;
    std::map<Name, Entry> current_;
    std::vector<TLockedLine> readLockedLines_;
    std::vector<TLockedLine> lockedLines_;
};
