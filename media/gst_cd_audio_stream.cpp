// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst_cd_audio_stream.h"

#include "media/gst_audio_sink.h"
#include "media/media_time.h"

#include <algorithm>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

// A buffer of a second: few wake-ups, and a pause or stop is heard at once anyway.
constexpr int ChunkFrames = CdFramesPerSecond;
// Read this far ahead of the sink, so a busy machine or a slow drive never starves it.
constexpr guint64 ReadAheadBytes = 4ull * CdFramesPerSecond * CdSectorBytes;

// Disc frames to nanoseconds, rounded down: at 75 frames a second, frame 1 is at 13,333,333 ns and
// frame 3 at 40,000,000 ns.
GstClockTime TimeOf(std::int64_t frames) {
    return gst_util_uint64_scale(guint64(frames), GST_SECOND, CdFramesPerSecond);
}

// appsrc ! audioconvert ! audioresample ! sink, in the disc's sample format; the converters
// pass the samples through untouched when the sink takes them as they are.
GstElement* MakePipeline(const std::string& sinkDescription) {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("appsrc", "source");
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* sink = MakeAudioSink(sinkDescription);
    for (GstElement* element : {source, convert, resample, sink}) {
        if (element == nullptr) {
            for (GstElement* made : {pipeline, source, convert, resample, sink}) {
                if (made != nullptr) {
                    // A new element's reference is floating; sinking it first makes it an ordinary
                    // one that the unref can release.
                    gst_object_unref(gst_object_ref_sink(made));
                }
            }
            return nullptr;
        }
    }
    gst_bin_add_many(GST_BIN(pipeline), source, convert, resample, sink, nullptr);
    if (!gst_element_link_many(source, convert, resample, sink, nullptr)) {
        // The bin took over the elements when they were added, so releasing the pipeline frees
        // them as well.
        gst_object_unref(pipeline);
        return nullptr;
    }
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                        G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, 44100,
                                        "channels", G_TYPE_INT, 2, nullptr);
    // With "block" set, a push waits while the queue is full, which is what paces the feeding
    // thread. The time format makes appsrc go by the timestamps Feed puts on the buffers.
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes",
                 ReadAheadBytes, nullptr);
    gst_caps_unref(caps);
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(SetLargeSinkBuffersOnAdd), nullptr);
    return pipeline;
}

} // namespace

std::unique_ptr<CdAudioStream> StartGstCdAudioStream(std::unique_ptr<CdAudioReader> reader,
                                                     std::int32_t from, std::int32_t to,
                                                     const std::string& sink) {
    GstElement* pipeline = MakePipeline(sink);
    if (pipeline == nullptr) {
        return nullptr;
    }
    // No data has been fed yet, so the change normally completes later, once the feeding thread
    // has pushed its first buffers. An element must be back in NULL before its last reference
    // goes.
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        return nullptr;
    }
    return std::make_unique<GstCdAudioStream>(std::move(reader), from, to, pipeline);
}

// The thread starts inside the initialiser list and uses the other members at once, so feeder_
// must stay the last member declared.
GstCdAudioStream::GstCdAudioStream(std::unique_ptr<CdAudioReader> reader, std::int32_t from,
                                   std::int32_t to, GstElement* pipeline)
    : reader_(std::move(reader)), from_(from), to_(to), pipeline_(pipeline),
      source_(gst_bin_get_by_name(GST_BIN(pipeline), "source")),
      bus_(gst_element_get_bus(pipeline)), feeder_([this] { Feed(); }) {}

GstCdAudioStream::~GstCdAudioStream() {
    // Set before the state change, so a feeder not waiting in a push also leaves its loop. The
    // join comes before the unrefs because Feed still uses source_.
    stopping_ = true;
    // Leaving PLAYING makes a push that waits for room in the read-ahead return at once.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    feeder_.join();
    gst_object_unref(bus_);
    gst_object_unref(source_);
    gst_object_unref(pipeline_);
}

// The queue is kept; the feeder goes on until it is full and then waits in its push.
void GstCdAudioStream::Pause() {
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
}

void GstCdAudioStream::Resume() {
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

// A finished play counts as its full length, whatever the sink last reported. Otherwise the
// position is rounded down to a frame: 2.5 s gives 187.
std::int32_t GstCdAudioStream::FramesHeard() {
    if (Ended() && !failed_) {
        return to_ - from_;
    }
    gint64 position = 0;
    if (gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position) && position > 0) {
        // The lower bound is the last answer, so the count does not run backwards when the sink
        // reports less.
        heard_ = std::clamp(
            std::int32_t(gst_util_uint64_scale(guint64(position), CdFramesPerSecond, GST_SECOND)),
            heard_, to_ - from_);
    }
    return heard_;
}

bool GstCdAudioStream::Ended() {
    while (!ended_) {
        // Does not wait, and discards messages of other kinds on the way, so they do not pile up
        // on the bus.
        GstMessage* message =
            gst_bus_pop_filtered(bus_, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (message == nullptr) {
            break;
        }
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            failed_ = true;
        }
        ended_ = true;
        gst_message_unref(message);
    }
    return ended_;
}

// A read error ends the stream where it happened: what was read before it is still played.
void GstCdAudioStream::Feed() {
    GstAppSrc* source = GST_APP_SRC(source_);
    for (std::int32_t frame = from_; frame < to_ && !stopping_ && !failed_;) {
        const int count = std::min(ChunkFrames, to_ - frame);
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, gsize(count) * CdSectorBytes, nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        const int read = reader_->Read(frame, count, map.data);
        gst_buffer_unmap(buffer, &map);
        // Set before the sound ends: Ended stays false until the sectors already read have played
        // out. If 30 of 75 are read, those 30 are pushed and the loop's test then stops it.
        failed_ = read < count;
        if (read == 0) {
            gst_buffer_unref(buffer);
            break;
        }
        gst_buffer_resize(buffer, 0, gssize(read) * CdSectorBytes);
        GST_BUFFER_PTS(buffer) = TimeOf(frame - from_);
        // The difference of two rounded times rather than a rounded length, so each buffer ends
        // exactly where the next begins.
        GST_BUFFER_DURATION(buffer) = TimeOf(frame - from_ + read) - TimeOf(frame - from_);
        // The push takes over the buffer even when it fails, so it is not released here.
        if (gst_app_src_push_buffer(source, buffer) != GST_FLOW_OK) {
            return; // stopped
        }
        frame += read;
    }
    // Reached after a read error or an empty range too; the sink reports the end on the bus once
    // it has played what is queued, and Ended waits for that.
    gst_app_src_end_of_stream(source);
}
