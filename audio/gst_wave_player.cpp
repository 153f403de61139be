// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/gst_wave_player.h"

#include "audio/gst_audio_output.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <mutex>
#include <numbers>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ChimeRate = 22050;
constexpr const char* ChimeUri = "appsrc://";
constexpr guint PlayVideo = 1 << 0; // playbin's "flags"
constexpr guint PlayText = 1 << 2;

// Two soft decaying notes, made once.
const std::vector<std::int16_t>& Chime() {
    static const std::vector<std::int16_t> samples = [] {
        constexpr double notes[] = {1318.5, 1046.5}; // Hz
        constexpr std::size_t noteLength = ChimeRate * 350 / 1000;
        std::vector<std::int16_t> out;
        for (double frequency : notes) {
            for (std::size_t i = 0; i < noteLength; ++i) {
                const double t = double(i) / ChimeRate;
                out.push_back(std::int16_t(12000 * std::exp(-6 * t) *
                                           std::sin(2 * std::numbers::pi * frequency * t)));
            }
        }
        return out;
    }();
    return samples;
}

void FeedChime(GstElement*, GstElement* source, gpointer) {
    if (!GST_IS_APP_SRC(source))
        return;
    GstAppSrc* appsrc = GST_APP_SRC(source);
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING,
                                        G_BYTE_ORDER == G_LITTLE_ENDIAN ? "S16LE" : "S16BE",
                                        "layout", G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT,
                                        ChimeRate, "channels", G_TYPE_INT, 1, nullptr);
    gst_app_src_set_caps(appsrc, caps);
    gst_caps_unref(caps);
    g_object_set(appsrc, "format", GST_FORMAT_TIME, nullptr);

    const std::vector<std::int16_t>& chime = Chime();
    const gsize bytes = chime.size() * sizeof chime[0];
    GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
                                                    const_cast<std::int16_t*>(chime.data()), bytes,
                                                    0, bytes, nullptr, nullptr);
    GST_BUFFER_PTS(buffer) = 0;
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(chime.size(), GST_SECOND, ChimeRate);
    gst_app_src_push_buffer(appsrc, buffer);
    gst_app_src_end_of_stream(appsrc);
}

// A URI for the file, or empty when it is no readable regular file. Anything else (a folder,
// a pipe, a device) could stall or fail the source.
std::string PlayableUri(const std::string& fileName) {
    struct stat info {};
    if (fileName.empty() || stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(fileName.c_str(), R_OK) != 0)
        return {};
    gchar* uri = gst_filename_to_uri(fileName.c_str(), nullptr);
    if (!uri)
        return {};
    std::string result(uri);
    g_free(uri);
    return result;
}

// One playbin, driven by a worker thread so that neither opening a file nor the end of a sound
// ever waits on the caller's thread. The worker takes one request at a time and plays it to its
// end, falling back to the chime when the file cannot be played.
class GstWavePlayer final : public WavePlayer {
public:
    explicit GstWavePlayer(GstElement* playbin)
        : playbin_(playbin), bus_(gst_element_get_bus(playbin)), worker_([this] { Run(); }) {}

    ~GstWavePlayer() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        gst_bus_post(bus_, gst_message_new_application(nullptr, gst_structure_new_empty("quit")));
        worker_.join();
        gst_element_set_state(playbin_, GST_STATE_NULL);
        gst_object_unref(bus_);
        gst_object_unref(playbin_);
    }
    GstWavePlayer(const GstWavePlayer&) = delete;
    GstWavePlayer& operator=(const GstWavePlayer&) = delete;

    void PlayNoStop(const std::string& fileName) override {
        if (playing_.exchange(true))
            return;
        {
            std::lock_guard lock(mutex_);
            request_ = fileName;
        }
        wake_.notify_one();
    }

    bool IsPlaying() const override { return playing_; }

    // A request the worker has not taken yet is dropped; a sound playing ends, with no chime
    // in its place.
    void Stop() override {
        {
            std::lock_guard lock(mutex_);
            if (request_) {
                request_.reset();
                playing_ = false;
                return;
            }
            if (!playing_)
                return;
            stopped_ = true;
        }
        gst_bus_post(bus_, gst_message_new_application(nullptr, gst_structure_new_empty("stop")));
    }

private:
    void Run() {
        for (;;) {
            std::string fileName;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || request_; });
                if (quit_)
                    return;
                fileName = std::move(*request_);
                request_.reset();
                stopped_ = false;
            }
            const std::string uri = PlayableUri(fileName);
            if ((uri.empty() || !PlayToEnd(uri)) && !quit_ && !stopped_)
                PlayToEnd(ChimeUri);
            playing_ = false;
        }
    }

    // True when the sound reached its end.
    bool PlayToEnd(const std::string& uri) {
        g_object_set(playbin_, "uri", uri.c_str(), nullptr);
        bool finished = false;
        // The bus stops flushing once the pipeline leaves NULL, so a quit or stop posted after
        // this check is received below.
        if (gst_element_set_state(playbin_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE &&
            !quit_ && !stopped_) {
            GstMessage* message = gst_bus_timed_pop_filtered(
                bus_, GST_CLOCK_TIME_NONE,
                GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION));
            finished = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
            if (message)
                gst_message_unref(message);
        }
        gst_element_set_state(playbin_, GST_STATE_NULL);
        return finished;
    }

    GstElement* playbin_;
    GstBus* bus_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> request_; // guarded by mutex_
    std::atomic<bool> quit_ = false;     // set under mutex_
    std::atomic<bool> stopped_ = false;  // set under mutex_: the sound playing was stopped
    std::atomic<bool> playing_ = false;  // from a request until its sound has ended
    std::thread worker_;                 // last, so that it starts after the rest
};

} // namespace

std::unique_ptr<WavePlayer> OpenGstWavePlayer(const std::string& audioSink) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return nullptr;
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    g_object_set(playbin, "flags", flags & ~(PlayVideo | PlayText), nullptr);
    if (GstElement* sink = MakeAudioSink(audioSink))
        g_object_set(playbin, "audio-sink", sink, nullptr);
    g_signal_connect(playbin, "source-setup", G_CALLBACK(FeedChime), nullptr);
    return std::make_unique<GstWavePlayer>(GST_ELEMENT(gst_object_ref_sink(playbin)));
}
