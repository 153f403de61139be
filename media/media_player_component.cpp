// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_device.h"
#include "media/media_driver.h"

#include <utility>

namespace {

// Drives the one device a player has open, passing commands on and keeping the result in error_.
// No callback reports the end of a play: the completion notice is settled by polling the device's
// mode. SettleNotice therefore runs before the notice is read or replaced, and EndNotice then
// gives a play that is still running its other outcome.
std::string_view TypeName(TMPDeviceTypes type) {
    switch (type) {
    case dtAVIVideo:
        return "avivideo";
    case dtCDAudio:
        return "cdaudio";
    case dtSequencer:
        return "sequencer";
    case dtWaveAudio:
        return "waveaudio";
    case dtAutoSelect:
        break;
    }
    return "";
}

} // namespace

TMediaPlayer::TMediaPlayer(MediaSystem& system) : system_(system) {}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::Open() {
    // Also drops the play range, so positions must be set after Open to take effect.
    Close();
    error_ = system_.OpenDevice(TypeName(DeviceType), FileName, device_);
    if (error_ != meOk) {
        device_.reset();
        throw EMediaError(error_);
    }
}

void TMediaPlayer::Close() {
    SettleNotice();
    EndNotice(nvAborted);
    device_.reset();
    from_.reset();
    to_.reset();
    error_ = meOk;
}

void TMediaPlayer::Play() {
    // The range is taken out before any check, so a Play that fails uses it up as well.
    auto from = std::exchange(from_, std::nullopt);
    const auto to = std::exchange(to_, std::nullopt);
    if (!device_) {
        error_ = meNotOpen;
        return;
    }
    SettleNotice();
    EndNotice(nvSuperseded);
    if (AutoRewind && !from && !to && device_->AtEnd()) {
        // Status writes error_ too; the result of Play below replaces it.
        from = Status(MediaStatusItem::Start);
    }
    error_ = device_->Play(from, to);
    noticePending_ = error_ == meOk;
}

void TMediaPlayer::Stop() {
    Run(&MediaDevice::Stop);
}

void TMediaPlayer::Pause() {
    Run(&MediaDevice::Pause);
}

void TMediaPlayer::Resume() {
    if (!device_) {
        error_ = meNotOpen;
        return;
    }
    SettleNotice();
    EndNotice(nvSuperseded);
    error_ = device_->Resume();
    // Any failure of Resume leads to this play, and the caller then sees only the play's result.
    if (error_ != meOk) {
        error_ = device_->Play(std::nullopt, std::nullopt);
    }
    noticePending_ = error_ == meOk;
}

void TMediaPlayer::Eject() {
    if (!device_) {
        error_ = meNotOpen;
        return;
    }
    // Must come before the door opens: a play that already reached its end is recorded as
    // successful here, while one still running stays pending and ends as a failure once the mode
    // is mpOpen.
    SettleNotice();
    error_ = device_->SetDoor(true);
}

TMPTimeFormats TMediaPlayer::TimeFormat() {
    return TMPTimeFormats(Status(MediaStatusItem::TimeFormat));
}

void TMediaPlayer::SetTimeFormat(TMPTimeFormats format) {
    error_ = device_ ? device_->SetTimeFormat(format) : meNotOpen;
}

TMPModes TMediaPlayer::Mode() {
    SettleNotice();
    return device_ ? TMPModes(Status(MediaStatusItem::Mode)) : mpNotReady;
}

std::uint32_t TMediaPlayer::Position() {
    return Status(MediaStatusItem::Position);
}

std::uint32_t TMediaPlayer::Length() {
    return Status(MediaStatusItem::Length);
}

std::uint32_t TMediaPlayer::Start() {
    return Status(MediaStatusItem::Start);
}

std::uint32_t TMediaPlayer::Tracks() {
    return Status(MediaStatusItem::NumberOfTracks);
}

std::uint32_t TMediaPlayer::TrackLength(int track) {
    return Status(MediaStatusItem::Length, track);
}

std::uint32_t TMediaPlayer::TrackPosition(int track) {
    return Status(MediaStatusItem::Position, track);
}

TMPNotifyValues TMediaPlayer::NotifyValue() {
    SettleNotice();
    return notice_;
}

// Each query overwrites error_, so a successful Position() erases the code of an earlier failed
// command.
std::uint32_t TMediaPlayer::Status(MediaStatusItem item, int track) {
    std::uint32_t value = 0;
    error_ = device_ ? device_->Status(item, track, value) : meNotOpen;
    return error_ == meOk ? value : 0;
}

// Stop and pause end a play's notice as aborted.
void TMediaPlayer::Run(TMediaError (MediaDevice::*command)()) {
    if (!device_) {
        error_ = meNotOpen;
        return;
    }
    SettleNotice();
    EndNotice(nvAborted);
    error_ = ((*device_).*command)();
}

// A pending notice ends when the device is found stopped (the play reached its end, or failed
// on the way) or without its medium (the play failed).
void TMediaPlayer::SettleNotice() {
    if (!noticePending_ || !device_) {
        return;
    }
    // Starts as mpNotReady because the call's result is ignored: a device that leaves mode unset
    // counts as a failed play. Asking the device directly keeps error_ unchanged.
    std::uint32_t mode = mpNotReady;
    device_->Status(MediaStatusItem::Mode, 0, mode);
    if (mode == mpStopped) {
        EndNotice(device_->PlayFailed() ? nvFailure : nvSuccessful);
    } else if (mode == mpNotReady || mode == mpOpen) {
        EndNotice(nvFailure);
    }
}

// The first outcome wins; without a pending notice this does nothing.
void TMediaPlayer::EndNotice(TMPNotifyValues value) {
    if (noticePending_) {
        notice_ = value;
        noticePending_ = false;
    }
}
