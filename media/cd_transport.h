// SPDX-License-Identifier: GPL-3.0-or-later
// What the drive is doing with its disc: resting at a position, or playing a stretch of it
// (also while paused). One per drive, shared by every device opened on it, so a disc goes on
// playing when the device that started it is closed, and every device sees the same play.
#pragma once

#include "media/cd_audio_stream.h"
#include "media/media_cd_source.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CdTransport {
public:
    // sink: the GStreamer description of the audio sink, empty for the desktop's default.
    CdTransport(std::unique_ptr<CdSource> source, std::string sink);

    std::optional<CdToc> ReadToc() { return source_->ReadToc(); }
    // mpOpen, mpNotReady (no audio disc), mpPlaying, mpPaused or mpStopped.
    TMPModes Mode();
    // The frame being heard, or where the drive rests: at the disc's start until a play, where
    // a stop left it, or at the end of what was played. Only meaningful with a disc.
    std::int32_t Head();
    // True when the last play ended early because the disc could not be read or the sound
    // output failed.
    bool Failed();

    // Plays frames [from, to) of the disc; a play already going is replaced. Data tracks are
    // never played: the play stops at the first one, and one starting on it is refused.
    TMediaError Play(std::int32_t from, std::int32_t to);
    TMediaError Stop();
    TMediaError Pause();
    // Goes on after a pause; refused when nothing is paused.
    TMediaError Resume();
    // Stops what plays first.
    TMediaError SetDoor(bool open);

private:
    // Notices the end of the play, and the disc going away under it.
    void Follow();
    void EndPlay();

    std::unique_ptr<CdSource> source_;
    std::string sink_;
    std::unique_ptr<CdAudioStream> stream_; // null while nothing plays or is paused
    std::int32_t from_ = 0;                 // the frame the play began at
    bool paused_ = false;
    bool failed_ = false;
    std::optional<std::int32_t> rest_; // where the drive rests; nothing: at the disc's start
};
