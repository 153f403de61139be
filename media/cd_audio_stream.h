// One play of a stretch of disc audio: a thread of its own reads the sectors ahead of the sound
// output and hands them to GStreamer, which plays them on the audio sink. How far it has got is
// what the sink has played, not what has been read.
#pragma once

#include "media/cd_audio_reader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;

class CdAudioStream {
public:
    // Starts playing frames [from, to) and returns at once; null when the sound output cannot
    // start. sink: a GStreamer description of the audio sink, empty for the desktop's default.
    static std::unique_ptr<CdAudioStream> Start(std::unique_ptr<CdAudioReader> reader,
                                                std::int32_t from, std::int32_t to,
                                                const std::string& sink);
    // Stops the sound at once.
    ~CdAudioStream();
    CdAudioStream(const CdAudioStream&) = delete;
    CdAudioStream& operator=(const CdAudioStream&) = delete;

    // Holds the sound where it is, keeping everything read; Resume goes on from the next sample.
    void Pause();
    void Resume();

    // Frames played to the listener since the start, 0..to - from.
    std::int32_t FramesHeard();
    // True once the sound has ended: every frame was played, or reading or the output failed,
    // in which case Failed() is true as well.
    bool Ended();
    bool Failed() const { return failed_; }

private:
    CdAudioStream(std::unique_ptr<CdAudioReader> reader, std::int32_t from, std::int32_t to,
                  GstElement* pipeline);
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
