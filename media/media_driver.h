// SPDX-License-Identifier: GPL-3.0-or-later
// What a media device type implements: opening a device, and the commands on an open one.
#pragma once

#include "media/media_device.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What "status" asks of a device; each answer is one 32-bit value.
enum class MediaStatusItem : std::uint8_t {
    Mode,           // TMPModes
    Position,       // current position; with a track, the track's start
    Start,          // position of the medium's start
    Length,         // of the medium; with a track, of the track
    NumberOfTracks, // 0 without a medium
    CurrentTrack,
    MediaPresent, // 0 or 1
    Ready,        // 0 or 1
    TimeFormat,   // TMPTimeFormats
};

// One open device. Positions and lengths are in the device's current time format.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;

    // track is 0, or a track number for Position and Length.
    virtual TMediaError Status(MediaStatusItem item, int track, std::uint32_t& value) = 0;
    virtual TMediaError SetTimeFormat(TMPTimeFormats format) = 0;
    // True when the position stands at the end of the medium.
    virtual bool AtEnd() = 0;
    // True when the last play stopped before its end because the medium could not be read.
    virtual bool PlayFailed() { return false; }

    // Plays from the position, or on from the current one, to the position or the end, and
    // returns at once; the device then stops by itself.
    virtual TMediaError Play(std::optional<std::uint32_t> from,
                             std::optional<std::uint32_t> to) = 0;
    virtual TMediaError Stop() = 0;
    virtual TMediaError Pause() = 0;
    virtual TMediaError Resume() = 0;
    // Returns once the door has moved.
    virtual TMediaError SetDoor(bool open) = 0;
};

// Opens the devices of one type.
class MediaDriver {
public:
    virtual ~MediaDriver() = default;
    // fileName is empty for a device without files.
    virtual TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) = 0;
};
