// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: any bytes as "clock.ini". Every entry the file holds, and a few it may
// lack, are read twice, within a load and without one, which must agree; values go through the
// number reader. Then one entry is written: it must read back, every other entry must read as
// before, and every line but the entry's old ones must survive in order.
#include "fuzz/check.h"
#include "fuzz/memory_file_system.h"
#include "settings/ini_format.h"
#include "settings/ini_sys.h"
#include "settings/setting_values.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<std::string, std::string>; // section, key

struct Read {
    TIniEntry Entry;
    std::uint8_t Error;
    bool operator==(const Read& other) const {
        return Entry.Value == other.Entry.Value && Entry.SecondValue == other.Entry.SecondValue &&
               Error == other.Error;
    }
};

Read ReadEntry(const Pair& pair) {
    TIniEntry entry = IniReadValue(pair.first, pair.second);
    SettingNumber(entry.Value);
    SettingNumber(entry.SecondValue);
    return {std::move(entry), IniLastError()};
}

// The file's lines as the program reads them: ended by CR, LF or CR LF; byte 26 ends the file.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != 26; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(std::move(line));
    return lines;
}

// Every section and key the file names, and some the program reads that may be missing.
std::vector<Pair> PairsOf(const std::vector<std::string>& lines) {
    std::set<Pair> pairs = {{"Environment", "Coordinates"}, {"Common", "Alarm"},
                            {"Colors", "Background"},       {"MixerLock", "Num"},
                            {"Wave Files", "AlarmWave"},    {"", ""}};
    std::string section;
    for (const std::string& line : lines) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else
            pairs.insert({section, std::string(SplitEntry(line).Key)});
    }
    return {pairs.begin(), pairs.end()};
}

// Whether the lines of `before`, less the key's lines in the first body of the section, come in
// order within `after`.
bool Survive(const std::vector<std::string>& before, const std::vector<std::string>& after,
             const Pair& written) {
    const std::string header = "[" + written.first + "]";
    enum { Ahead, Body, Past } place = Ahead;
    std::size_t next = 0;
    for (const std::string& line : before) {
        if (place == Body && EndsSection(line))
            place = Past;
        const bool dropped = place == Body && SplitEntry(line).Key == written.second;
        if (place == Ahead && line == header)
            place = Body;
        if (dropped)
            continue;
        while (next < after.size() && after[next] != line)
            ++next;
        if (next++ == after.size())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static MemoryFileSystem files;
    IniSetFileSystem(files);
    IniSetFileName("clock.ini");
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    files.Files = {{"clock.ini", bytes}};

    const std::vector<std::string> lines = LinesOf(bytes);
    const std::vector<Pair> pairs = PairsOf(lines);
    std::vector<Read> reads;
    {
        const IniLoadScope load;
        for (const Pair& pair : pairs)
            reads.push_back(ReadEntry(pair));
    }
    for (std::size_t i = 0; i < pairs.size(); ++i)
        FUZZ_CHECK(ReadEntry(pairs[i]) == reads[i]);

    // The program writes its own keys: never empty, never one that reads as a section header.
    const Pair& written = pairs[data[0] % pairs.size()];
    if (written.second.empty() || written.second.front() == '[')
        return 0;
    static const std::pair<const char*, const char*> kValues[] = {
        {"On", ""}, {"$FF00FF", ""}, {"357", "618"}, {"", ""}, {"Sound alert", "a b.wav"}};
    const auto& [value, second] = kValues[(data[0] / 7) % std::size(kValues)];
    IniWriteValue(written.first, written.second, value, second);
    FUZZ_CHECK(IniLastError() == 0);

    const Read back = ReadEntry(written);
    FUZZ_CHECK(back.Error == 0);
    FUZZ_CHECK(back.Entry.Value == (*value ? value : "?"));
    FUZZ_CHECK(back.Entry.SecondValue == (*second ? second : "?"));
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i] != written)
            FUZZ_CHECK(ReadEntry(pairs[i]) == reads[i]);
    FUZZ_CHECK(Survive(lines, LinesOf(files.Files.at("clock.ini")), written));
    FUZZ_CHECK(files.Files.size() == 1); // no temporary file left
    return 0;
}
