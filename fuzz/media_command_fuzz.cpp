// SPDX-License-Identifier: GPL-3.0-or-later
// The media command strings: any bytes as a series of commands, one a line, sent to a media
// system whose devices are scripted: they hold a position that plays move and answer every
// status from it. Every command must end in success or one of the listed errors, a failed one
// with no answer, and a position, start or length read back must be the one the device holds.
#include "fuzz/check.h"
#include "media/media_command.h"
#include "media/media_device.h"
#include "media/media_driver.h"
#include "media/media_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// What the last status answer of any device held.
std::uint32_t LastValue;
TMPTimeFormats LastFormat;

class ScriptedDevice final : public MediaDevice {
public:
    explicit ScriptedDevice(bool disc) : disc_(disc) {}

    TMediaError Status(MediaStatusItem item, int track, std::uint32_t& value) override {
        using Item = MediaStatusItem;
        switch (item) {
        case Item::Mode:
            value = mode_;
            break;
        case Item::Position:
            value = track != 0 ? PackTMSF(unsigned(track), 0, 2, 0) : position_;
            break;
        case Item::Start:
            value = 0;
            break;
        case Item::Length: // in TMSF, the MSF layout
            value = track != 0 ? PackMSF(unsigned(track), 59, 74)
                               : Fit(format_ == tfTMSF ? tfMSF : format_, ~position_);
            break;
        case Item::NumberOfTracks:
        case Item::CurrentTrack:
            value = position_ & 0xFF;
            break;
        case Item::MediaPresent:
        case Item::Ready:
            value = mode_ != mpOpen;
            break;
        case Item::TimeFormat:
            value = format_;
            return meOk; // asked by the system itself: not a status answer
        }
        LastValue = value;
        LastFormat = format_;
        return meOk;
    }
    TMediaError SetTimeFormat(TMPTimeFormats format) override {
        const bool fits = disc_ ? format != tfFrames && format != tfHMS : format != tfTMSF;
        if (!fits)
            return meBadTimeFormat;
        format_ = format;
        position_ = Fit(format, position_);
        return meOk;
    }
    bool AtEnd() override { return false; }
    TMediaError Play(std::optional<std::uint32_t> from, std::optional<std::uint32_t>) override {
        if (mode_ == mpOpen)
            return meNoDisc;
        position_ = from.value_or(position_);
        mode_ = mpPlaying;
        return meOk;
    }
    TMediaError Stop() override { return Enter(mpStopped); }
    TMediaError Pause() override { return Enter(mpPaused); }
    TMediaError Resume() override {
        return mode_ == mpPaused ? Enter(mpPlaying) : TMediaError(meUnsupported);
    }
    TMediaError SetDoor(bool open) override {
        if (!disc_)
            return meUnsupported;
        mode_ = open ? mpOpen : mpStopped;
        return meOk;
    }

private:
    // A value in the bytes the format's layout has.
    static std::uint32_t Fit(TMPTimeFormats format, std::uint32_t value) {
        return format == tfMSF || format == tfHMS ? value & 0xFFFFFF : value;
    }
    TMediaError Enter(TMPModes mode) {
        if (mode_ == mpOpen)
            return meNoDisc;
        mode_ = mode;
        return meOk;
    }

    bool disc_;
    TMPModes mode_ = mpStopped;
    TMPTimeFormats format_ = tfMilliseconds;
    std::uint32_t position_ = 0;
};

// Opens scripted devices; a file named with "missing" cannot be opened.
class ScriptedDriver final : public MediaDriver {
public:
    explicit ScriptedDriver(bool disc) : disc_(disc) {}
    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override {
        if (fileName.find("missing") != std::string::npos)
            return meNoDevice;
        device = std::make_unique<ScriptedDevice>(disc_);
        return meOk;
    }

private:
    bool disc_;
};

bool IsListedError(TMediaError error) {
    return error >= meUnknownCommand && error <= meHardware;
}

// A position as the device returned it, read back from its text in a play command.
void CheckTimeAnswer(const MediaCommand& command, const std::string& answer) {
    using Item = MediaStatusItem;
    if (command.Item != Item::Position && command.Item != Item::Start &&
        command.Item != Item::Length)
        return;
    const TMPTimeFormats format =
        command.Item == Item::Length && LastFormat == tfTMSF ? tfMSF : LastFormat;
    MediaCommand play;
    FUZZ_CHECK(ParseMediaCommand("play x from " + answer, play) == meOk);
    FUZZ_CHECK(PackMediaTime(format, *play.From) == LastValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MediaSystem media;
    media.AddDriver("cdaudio", std::make_shared<ScriptedDriver>(true));
    media.AddDriver("waveaudio", std::make_shared<ScriptedDriver>(false), {"wav"});
    media.AddDriver("sequencer", std::make_shared<ScriptedDriver>(false), {"mid", "rmi"});
    media.AddDriver("avivideo", std::make_shared<ScriptedDriver>(false), {"avi"});
    std::string_view commands(reinterpret_cast<const char*>(data), size);
    while (!commands.empty()) {
        const std::string_view text = commands.substr(0, commands.find('\n'));
        commands.remove_prefix(std::min(commands.size(), text.size() + 1));
        std::string answer = "stale";
        const TMediaError error = media.SendString(text, &answer);
        FUZZ_CHECK(error == meOk || IsListedError(error));
        FUZZ_CHECK(error == meOk || answer.empty());
        MediaCommand command;
        if (error == meOk && ParseMediaCommand(text, command) == meOk &&
            command.Verb == MediaVerb::Status)
            CheckTimeAnswer(command, answer);
    }
    return 0;
}
