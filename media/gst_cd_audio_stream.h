// SPDX-License-Identifier: GPL-3.0-or-later
// Disc audio over GStreamer, part of the GStreamer library (platform/gstreamer.h): a thread of
// its own reads the sectors ahead of the sound output and hands them to an appsrc.
#pragma once

#include "media/cd_audio_stream.h"

#include <atomic>
#include <thread>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;

// Needs GStreamer initialised. As CdAudioStream::Start.
std::unique_ptr<CdAudioStream> StartGstCdAudioStream(std::unique_ptr<CdAudioReader> reader,
                                                     std::int32_t from, std::int32_t to,
                                                     const std::string& sink);

class GstCdAudioStream final : public CdAudioStream {
public:
    GstCdAudioStream(std::unique_ptr<CdAudioReader> reader, std::int32_t from, std::int32_t to,
                     GstElement* pipeline);
    ~GstCdAudioStream() override;
    GstCdAudioStream(const GstCdAudioStream&) = delete;
    GstCdAudioStream& operator=(const GstCdAudioStream&) = delete;

    void Pause() override;
    void Resume() override;
    std::int32_t FramesHeard() override;
    bool Ended() override;
    bool Failed() const override { return failed_; }

private:
    void Feed();

    std::unique_ptr<CdAudioReader> reader_; // used by the feeding thread only
    const std::int32_t from_, to_;
    GstElement* pipeline_;
    GstElement* source_; // the appsrc the thread feeds
    GstBus* bus_;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> failed_ = false;
    bool ended_ = false;
    std::int32_t heard_ = 0; // the last position the sink reported, in frames
    std::thread feeder_;
};
