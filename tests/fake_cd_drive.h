// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted CD drive behind the "cdaudio" device type (or any other type a test names): tests
// set the disc, the door, the position and the errors, and read back the plays and other
// commands the player sent.
#pragma once

#include "media/media_device.h"
#include "media/media_driver.h"
#include "media/media_time.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A scripted drive: the disc, the door, and where the playing track has got to. Every device
// the fake driver opens works on it, and every play is logged.
struct FakeDrive {
    TMPModes Mode = mpStopped;
    unsigned Tracks = 3;
    unsigned Track = 1;            // the track under the head
    std::uint32_t TrackTime = 0;   // MSF into the track
    std::uint32_t DiscTime = 0;    // MSF into the disc
    std::uint32_t TrackLength = 0; // MSF of every track
    std::uint32_t DiscLength = 0;  // MSF
    std::uint32_t Start = 0;       // the start position, in the device's time format
    bool AtEnd = false;            // a play has reached its end point
    bool ResumeRefused = false;    // the device cannot resume a pause
    TMediaError OpenError = meOk;
    TMediaError PlayError = meOk; // besides the open door's meNoDisc
    std::vector<std::string> Log;
};

class FakeCDDevice final : public MediaDevice {
public:
    // `logClose`: the device's end is logged as "close".
    FakeCDDevice(FakeDrive& drive, bool logClose) : drive_(drive), logClose_(logClose) {}
    ~FakeCDDevice() override {
        if (logClose_)
            drive_.Log.push_back("close");
    }

    TMediaError Status(MediaStatusItem item, int track, std::uint32_t& value) override {
        const bool tmsf = format_ == tfTMSF;
        switch (item) {
        case MediaStatusItem::Mode:
            value = drive_.Mode;
            break;
        case MediaStatusItem::TimeFormat:
            value = format_;
            break;
        case MediaStatusItem::Position:
            if (track != 0) // where the track starts
                value = tmsf ? PackTMSF(track, 0, 0, 0) : 0;
            else
                value = tmsf ? drive_.Track | drive_.TrackTime << 8 : drive_.DiscTime;
            break;
        case MediaStatusItem::Start:
            value = drive_.Start;
            break;
        case MediaStatusItem::MediaPresent:
            value = drive_.Mode != mpOpen;
            break;
        case MediaStatusItem::Length:
            value = track != 0 ? drive_.TrackLength : drive_.DiscLength;
            break;
        case MediaStatusItem::NumberOfTracks:
            value = drive_.Mode == mpOpen ? 0 : drive_.Tracks;
            break;
        default:
            value = 0;
            break;
        }
        return meOk;
    }
    TMediaError SetTimeFormat(TMPTimeFormats format) override {
        if (format == tfFrames) // a disc has no frames format
            return meBadTimeFormat;
        format_ = format;
        return meOk;
    }
    bool AtEnd() override { return drive_.AtEnd; }
    TMediaError Play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to) override {
        const auto text = [](std::optional<std::uint32_t> p) {
            return p ? std::to_string(*p) : std::string("-");
        };
        drive_.Log.push_back("play " + text(from) + " " + text(to));
        if (drive_.Mode == mpOpen)
            return meNoDisc;
        if (drive_.PlayError != meOk)
            return drive_.PlayError;
        if (from)
            drive_.Track = MediaByte(*from, 0);
        drive_.Mode = mpPlaying;
        return meOk;
    }
    TMediaError Stop() override { return Command("stop", mpStopped); }
    TMediaError Pause() override { return Command("pause", mpPaused); }
    TMediaError Resume() override {
        if (drive_.ResumeRefused) {
            drive_.Log.push_back("resume refused");
            return meUnsupported;
        }
        return Command("resume", mpPlaying);
    }
    TMediaError SetDoor(bool open) override {
        return Command(open ? "door open" : "door closed", open ? mpOpen : mpStopped);
    }

private:
    TMediaError Command(std::string name, TMPModes mode) {
        drive_.Log.push_back(std::move(name));
        drive_.Mode = mode;
        return meOk;
    }

    FakeDrive& drive_;
    bool logClose_;
    TMPTimeFormats format_ = tfMilliseconds;
};

class FakeCDDriver final : public MediaDriver {
public:
    // With a `type`, every open is logged as "open TYPE [FILE]" and every close as "close".
    explicit FakeCDDriver(FakeDrive& drive, std::string type = "")
        : drive_(drive), type_(std::move(type)) {}
    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override {
        if (!type_.empty())
            drive_.Log.push_back("open " + type_ + (fileName.empty() ? "" : " " + fileName));
        if (drive_.OpenError == meOk)
            device = std::make_unique<FakeCDDevice>(drive_, !type_.empty());
        return drive_.OpenError;
    }

private:
    FakeDrive& drive_;
    std::string type_;
};
