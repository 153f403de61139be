// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_command.h"
#include "media/media_device.h"
#include "media/media_driver.h"
#include "media/media_time.h"

#include <algorithm>

namespace {

// Carries out command strings and finds the driver for each device opened. SendString parses the
// text, handles open and close itself on the alias table, and passes the other verbs to Run,
// either on the device held under the name or on one opened for this command alone. Aliases are
// stored in lower case, so names are lowered before the lookup, while a file name goes to the
// driver as written. Times are converted between text and packed values by the device's current
// format.
TMPTimeFormats TimeFormatOf(MediaDevice& device) {
    std::uint32_t format = tfMilliseconds;
    device.Status(MediaStatusItem::TimeFormat, 0, format);
    return TMPTimeFormats(format);
}

TMediaError Status(const MediaCommand& c, MediaDevice& device, std::string& answer) {
    std::uint32_t value = 0;
    // Item is certain to be set here, because CheckComplete refuses a status command without one.
    if (const auto error = device.Status(*c.Item, c.Track.value_or(0), value)) {
        return error;
    }
    switch (*c.Item) {
    case MediaStatusItem::Mode:
        answer = MediaModeName(TMPModes(value));
        break;
    case MediaStatusItem::Position:
    case MediaStatusItem::Start:
        answer = FormatMediaTime(TimeFormatOf(device), value);
        break;
    case MediaStatusItem::Length: {
        const auto format = TimeFormatOf(device);
        // Under TMSF a length comes in the MSF layout, with minutes in byte 0; formatted as TMSF,
        // three minutes would read as track 3.
        answer = FormatMediaTime(format == tfTMSF ? tfMSF : format, value);
        break;
    }
    case MediaStatusItem::MediaPresent:
    case MediaStatusItem::Ready:
        answer = value != 0 ? "true" : "false";
        break;
    case MediaStatusItem::TimeFormat:
        answer = MediaTimeFormatName(TMPTimeFormats(value));
        break;
    case MediaStatusItem::NumberOfTracks:
    case MediaStatusItem::CurrentTrack:
        answer = std::to_string(value);
        break;
    }
    return meOk;
}

TMediaError Play(const MediaCommand& c, MediaDevice& device) {
    if (c.Wait) {
        return meUnsupported; // waiting for the end would hold the program for a whole track
    }
    const auto format = TimeFormatOf(device);
    std::optional<std::uint32_t> from, to;
    // Stores the packed time and tests it in one step. Without "from" the value stays empty, and
    // the device plays on from its current position.
    if (c.From && !(from = PackMediaTime(format, *c.From))) {
        return meBadParameter;
    }
    if (c.To && !(to = PackMediaTime(format, *c.To))) {
        return meBadParameter;
    }
    return device.Play(from, to);
}

// Every verb but open and close, on an open device.
TMediaError Run(const MediaCommand& c, MediaDevice& device, std::string& answer) {
    switch (c.Verb) {
    case MediaVerb::Play:
        return Play(c, device);
    case MediaVerb::Stop:
        return device.Stop();
    case MediaVerb::Pause:
        return device.Pause();
    case MediaVerb::Resume:
        return device.Resume();
    case MediaVerb::Set:
        // The format goes first, so a format the device refuses leaves the door unmoved.
        if (c.TimeFormat) {
            if (const auto error = device.SetTimeFormat(*c.TimeFormat)) {
                return error;
            }
        }
        return c.DoorOpen ? device.SetDoor(*c.DoorOpen) : meOk;
    case MediaVerb::Status:
        return Status(c, device, answer);
    case MediaVerb::Open:
    case MediaVerb::Close:
        break;
    }
    return meUnknownCommand;
}

} // namespace

MediaSystem::MediaSystem() = default;
MediaSystem::~MediaSystem() = default;

void MediaSystem::AddDriver(std::string type, std::shared_ptr<MediaDriver> driver,
                            std::vector<std::string> extensions) {
    // Adding a type again replaces its driver and extensions.
    drivers_[std::move(type)] = Driver{std::move(driver), std::move(extensions)};
}

TMediaError MediaSystem::OpenDevice(std::string_view type, const std::string& fileName,
                                    std::unique_ptr<MediaDevice>& device) {
    auto driver = drivers_.find(type);
    if (type.empty()) {
        const auto extension = MediaFileExtension(fileName);
        // Goes through the types in key order, so the alphabetically first wins if two list the
        // same extension. A name without an extension matches none.
        driver = std::find_if(drivers_.begin(), drivers_.end(), [&](const auto& entry) {
            const auto& listed = entry.second.Extensions;
            return !extension.empty() &&
                   std::find(listed.begin(), listed.end(), extension) != listed.end();
        });
    }
    if (driver == drivers_.end()) {
        return meUnknownDevice;
    }
    return driver->second.Open->Open(fileName, device);
}

TMediaError MediaSystem::SendString(std::string_view command, std::string* returnText) {
    std::string unused;
    std::string& answer = returnText != nullptr ? *returnText : unused;
    // Cleared before parsing, so a command that fails leaves no old answer behind.
    answer.clear();
    MediaCommand c;
    if (const auto error = ParseMediaCommand(command, c)) {
        return error;
    }
    const std::string name = MediaLower(c.Device);
    if (c.Verb == MediaVerb::Open) {
        // Without an alias the lowered name serves as one: after "open Song.WAV" the device is
        // addressed as song.wav.
        const std::string alias = c.Alias.empty() ? name : c.Alias;
        if (aliases_.contains(alias)) {
            return meAliasInUse;
        }
        // "open cdaudio" names a device type, "open song.wav [type waveaudio]" a file.
        const bool typeOnly = drivers_.contains(name) && (c.Type.empty() || c.Type == name);
        // "open cdaudio type waveaudio" is not typeOnly, so there cdaudio is passed to the
        // waveaudio driver as a file name.
        std::unique_ptr<MediaDevice> device;
        if (const auto error =
                typeOnly ? OpenDevice(name, "", device) : OpenDevice(c.Type, c.Device, device)) {
            return error;
        }
        aliases_.emplace(alias, std::move(device));
        return meOk;
    }
    if (c.Verb == MediaVerb::Close) {
        // Succeeds even with nothing open. Devices of player components are not in aliases_ and
        // stay open.
        if (name == "all") {
            aliases_.clear();
            return meOk;
        }
        return aliases_.erase(name) != 0 ? meOk : meNotOpen;
    }
    // An open alias comes before a device type of the same name, so after "open cdaudio" later
    // commands reach that device and keep its state.
    if (const auto open = aliases_.find(name); open != aliases_.end()) {
        return Run(c, *open->second, answer);
    }
    // A play would end with the closing of its own device.
    if (!drivers_.contains(name) || c.Verb == MediaVerb::Play) {
        return meNotOpen;
    }
    // Closed on return, by which time Run has already turned the answer into text.
    std::unique_ptr<MediaDevice> own;
    if (const auto error = OpenDevice(name, "", own)) {
        return error;
    }
    return Run(c, *own, answer);
}
