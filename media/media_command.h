// SPDX-License-Identifier: GPL-3.0-or-later
// The command strings of the media system ("open cdaudio", "set cdaudio door open wait",
// "status cdaudio length track 3", ...) read into a command record. Words match in any case;
// a name with blanks is written in double quotes.
#pragma once

#include "media/media_driver.h"
#include "media/media_names.h"
#include "media/media_time.h"

#include <optional>
#include <string>
#include <string_view>

enum class MediaVerb : std::uint8_t { Open, Close, Play, Stop, Pause, Resume, Set, Status };

struct MediaCommand {
    MediaVerb Verb = MediaVerb::Open;
    std::string Device; // as written: a device type, an alias, "all" or a file name
    std::string Type;   // open: "type" value, lower case
    std::string Alias;  // open: "alias" value, lower case
    bool Shareable = false;
    bool Wait = false;                        // return only when the command has finished
    bool Notify = false;                      // accepted; the call has no window to notify
    std::optional<MediaTimeText> From, To;    // play
    std::optional<bool> DoorOpen;             // set: "door open" or "door closed"
    std::optional<TMPTimeFormats> TimeFormat; // set: "time format" name
    std::optional<MediaStatusItem> Item;      // status
    std::optional<int> Track;                 // status position or length: "track" number
};

// meOk and the command, or the error that makes the text no command.
TMediaError ParseMediaCommand(std::string_view text, MediaCommand& command);

// Names as command strings write them: "tmsf"; "stopped"; a device name in lower case.
std::string_view MediaTimeFormatName(TMPTimeFormats format);
std::string_view MediaModeName(TMPModes mode);
