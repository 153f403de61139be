// SPDX-License-Identifier: GPL-3.0-or-later
// Remote control: the commands by which another program makes the clock play a list file, a
// media file or a track of the disc in the drive, and the macros that carry them.
#include "app/clock/clock.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A drive's track file, such as "Track07.cda", holds its track's number in the sixth and seventh
// characters of its name.
std::optional<std::uint8_t> TrackNumberOf(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1); // npos + 1 is 0: no folder
    const std::string_view digits = name.substr(std::min<std::size_t>(name.size(), 5), 2);
    if (digits.empty())
        return std::nullopt;
    std::uint8_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = std::uint8_t(number * 10 + (digit - '0'));
    }
    return number;
}

// The players' errors (EMediaError, TMPEGError) and a list file that cannot be read end a
// command where they are raised; their text is the command's answer.
std::optional<std::string> ErrorOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> TClock::PlayListFile(const std::string& path) {
    return ErrorOf([&] {
        media_.PlayerClick();
        media_.PlayListFile(path);
    });
}

std::optional<std::string> TClock::PlaySingleFile(const std::string& path) {
    return ErrorOf([&] {
        media_.PlayerClick();
        media_.PlaySingleFile(path);
    });
}

std::optional<std::string> TClock::PlayDiscTrack(std::uint8_t track) {
    if (!cd_.CDAvailable())
        return std::nullopt;
    return ErrorOf([&] {
        cd_.CDPlayer1Click();
        if (CurrentMode_ != cmCDPlayer)
            return; // the disc's device reported a failure: nothing to play
        cd_.SelectTrack(track);
        cd_.playbuttonClick();
        UpdateModeLabels();
    });
}

std::optional<std::string> TClock::controlExecuteMacro(const std::vector<std::string>& lines) {
    if (lines.empty())
        return std::nullopt;
    // "CMD ARGUMENT": the command in the first three characters, then one character that is
    // never looked at.
    const std::string_view line = lines.front();
    const std::string_view command = line.substr(0, 3);
    const std::string argument(line.substr(std::min<std::size_t>(line.size(), 4)));
    if (command == "m3u")
        return PlayListFile(argument);
    if (command == "mmd")
        return PlaySingleFile(argument);
    if (command == "cda")
        if (const std::optional<std::uint8_t> track = TrackNumberOf(argument))
            return PlayDiscTrack(*track);
    return std::nullopt;
}
