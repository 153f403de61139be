// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cue_sheet_check.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// libcdio reads a sheet line by line; a line whose first word is TRACK adds a track, numbered by
// the digits that start the next word (1..99). It keeps 99 tracks and the lead-out in one table,
// numbers the tracks on from the first one's number whatever the sheet says, and writes the last
// track's length into entry (track count - first number). Past 99 tracks, and more than 64
// entries before the table, it writes outside its own state. Numbers that rise keep the count
// within 99.
constexpr int MaxTracks = 99;
constexpr int EntriesBeforeTable = 64;

// The words of a line as libcdio splits them.
std::string NextWord(const std::string& line, std::size_t& at) {
    constexpr const char* Blanks = " \t\r";
    const std::size_t start = line.find_first_not_of(Blanks, at);
    if (start == std::string::npos) {
        at = line.size();
        return {};
    }
    at = std::min(line.find_first_of(Blanks, start), line.size());
    return line.substr(start, at - start);
}

// 0 unless the word starts with a number 1..99.
int TrackNumber(const std::string& word) {
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    return end == word.c_str() || number < 1 || number > MaxTracks ? 0 : int(number);
}

} // namespace

bool CdLibraryTakesCueSheet(const std::string& cuePath) {
    std::ifstream in(cuePath, std::ios::binary);
    if (!in) {
        return false;
    }
    int count = 0;
    int first = 0;
    int previous = 0;
    for (std::string line; std::getline(in, line);) {
        std::size_t at = 0;
        if (NextWord(line, at) != "TRACK") {
            continue;
        }
        const int track = TrackNumber(NextWord(line, at));
        if (track <= previous) {
            return false;
        }
        ++count;
        first = count == 1 ? track : first;
        previous = track;
    }
    return first - count <= EntriesBeforeTable;
}
