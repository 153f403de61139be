// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted file devices behind the "waveaudio", "sequencer", "avivideo" and "mpegvideo" types:
// tests set the mode, position and length of the open file and read back what the player did.
#pragma once

#include "media/media_device.h"
#include "media/media_driver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FakeFiles {
    TMPModes Mode = mpStopped; // of the open file
    std::uint32_t Position = 0;
    std::uint32_t Length = 0;
    TMPTimeFormats Format = tfMilliseconds;
    TMediaError OpenError = meOk;
    std::vector<std::string> Log; // "open NAME", "play", "stop", "pause", "resume", "close"
};

class FakeFileDevice final : public MediaDevice {
public:
    explicit FakeFileDevice(FakeFiles& files) : files_(files) {}
    ~FakeFileDevice() override { files_.Log.push_back("close"); }

    TMediaError Status(MediaStatusItem item, int, std::uint32_t& value) override {
        switch (item) {
        case MediaStatusItem::Mode:
            value = files_.Mode;
            break;
        case MediaStatusItem::Position:
            value = files_.Position;
            break;
        case MediaStatusItem::Length:
            value = files_.Length;
            break;
        case MediaStatusItem::TimeFormat:
            value = files_.Format;
            break;
        default:
            value = 0;
            break;
        }
        return meOk;
    }
    TMediaError SetTimeFormat(TMPTimeFormats format) override {
        files_.Format = format;
        return meOk;
    }
    bool AtEnd() override { return false; }
    TMediaError Play(std::optional<std::uint32_t>, std::optional<std::uint32_t>) override {
        return Command("play", mpPlaying);
    }
    TMediaError Stop() override { return Command("stop", mpStopped); }
    TMediaError Pause() override { return Command("pause", mpPaused); }
    TMediaError Resume() override { return Command("resume", mpPlaying); }
    TMediaError SetDoor(bool) override { return meUnsupported; }

private:
    TMediaError Command(const char* name, TMPModes mode) {
        files_.Log.push_back(name);
        files_.Mode = mode;
        return meOk;
    }

    FakeFiles& files_;
};

class FakeFileDriver final : public MediaDriver {
public:
    explicit FakeFileDriver(FakeFiles& files) : files_(files) {}
    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override {
        if (files_.OpenError != meOk)
            return files_.OpenError;
        files_.Log.push_back("open " + fileName.substr(fileName.rfind('/') + 1));
        files_.Mode = mpStopped;
        device = std::make_unique<FakeFileDevice>(files_);
        return meOk;
    }

private:
    FakeFiles& files_;
};

// The four file device types on one scripted file, with the extensions that select them.
inline void AddFakeFileDrivers(MediaSystem& media, FakeFiles& files) {
    const auto driver = std::make_shared<FakeFileDriver>(files);
    media.AddDriver("waveaudio", driver, {"wav"});
    media.AddDriver("sequencer", driver, {"mid"});
    media.AddDriver("avivideo", driver, {"avi"});
    media.AddDriver("mpegvideo", driver, {"mpg", "mpeg", "dat"});
}
