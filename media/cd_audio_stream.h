// SPDX-License-Identifier: GPL-3.0-or-later
// One play of a stretch of disc audio: the sectors are read ahead of the sound output and played
// on the audio sink. How far it has got is what the sink has played, not what has been read.
#pragma once

#include "media/cd_audio_reader.h"

#include <cstdint>
#include <memory>
#include <string>

class CdAudioStream {
public:
    // Starts playing frames [from, to) and returns at once; null when the sound output cannot
    // start, GStreamer included. sink: a GStreamer description of the audio sink, empty for the
    // desktop's default.
    static std::unique_ptr<CdAudioStream> Start(std::unique_ptr<CdAudioReader> reader,
                                                std::int32_t from, std::int32_t to,
                                                const std::string& sink);
    // Stops the sound at once.
    virtual ~CdAudioStream() = default;

    // Holds the sound where it is, keeping everything read; Resume goes on from the next sample.
    virtual void Pause() = 0;
    virtual void Resume() = 0;

    // Frames played to the listener since the start, 0..to - from.
    virtual std::int32_t FramesHeard() = 0;
    // True once the sound has ended: every frame was played, or reading or the output failed,
    // in which case Failed() is true as well.
    virtual bool Ended() = 0;
    virtual bool Failed() const = 0;
};
