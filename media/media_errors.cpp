// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_device.h"

// Gives each result code one fixed English sentence, which EMediaError carries as its message and
// the player component returns from ErrorMessage. The returned views refer to string literals, so
// they stay valid for the whole run and need no copy. The switch has no default label, so that a
// compiler that warns about unhandled enumerators can point out a code added to TMediaError
// without a text.
std::string_view MediaErrorText(TMediaError error) {
    switch (error) {
    case meOk:
        return "The command succeeded.";
    case meUnknownCommand:
        return "Unknown media command.";
    case meMissingDevice:
        return "The media command names no device.";
    case meMissingParameter:
        return "The media command lacks a parameter.";
    case meBadParameter:
        return "The media command has an unknown or malformed parameter.";
    case meUnknownDevice:
        return "Unknown media device type.";
    case meNotOpen:
        return "The media device is not open.";
    case meAliasInUse:
        return "A media device is already open under this name.";
    case meNoDevice:
        return "The media device is not present.";
    case meBadImage:
        return "The disc image cannot be read.";
    case meNoDisc:
        return "There is no disc in the drive.";
    case meOutOfRange:
        return "The position is out of range.";
    case meBadTimeFormat:
        return "The media device does not support this time format.";
    case meUnsupported:
        return "The media device cannot carry out this command.";
    case meHardware:
        return "The media device reported a hardware error.";
    case meDataTrack:
        return "The track holds data, not audio.";
    case meNoOutput:
        return "The sound output cannot be opened.";
    case meFileNotFound:
        return "The media file cannot be found.";
    case meFileUnreadable:
        return "The media file cannot be read.";
    case meUnknownFormat:
        return "The media file is damaged or in a format this device does not play.";
    case meNoDecoder:
        return "No decoder for the media file's format is installed.";
    case meOpenTimedOut:
        return "The media file did not open in time.";
    }
    // Reached by a value that is no enumerator, such as TMediaError(1): the codes jump from 0 to
    // 256, and a cast can produce the numbers between.
    return "Unknown media error.";
}
