// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst_file_device.h"

#include "media/gst_audio_sink.h"
#include "media/gst_block_timing.h"
#include "media/media_driver.h"
#include "media/media_file_type.h"
#include "media/media_time.h"
#include "media/video_window.h"

#include <algorithm>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gst/video/videooverlay.h>
#include <limits>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

// playbin's "flags": subtitles and visualisations are never wanted.
constexpr guint PlayVideo = 1 << 0;
constexpr guint PlayAudio = 1 << 1;
constexpr guint PlaySoftVolume = 1 << 4;

// A file that has not brought its first sound or picture by then is refused, whatever holds
// it up, so that no file can hang the program.
constexpr GstClockTime OpenTimeLimit = 20 * GST_SECOND;
// How often an open that waits looks whether the file is still being read, and how many looks
// in a row must find it is not before the file is taken for damaged: two seconds, for a short
// file read to its end may still have its first sound on the way to the output.
constexpr GstClockTime StallLookInterval = 250 * GST_MSECOND;
constexpr int StalledLooks = 8;

std::string BaseName(const std::string& fileName) {
    return fileName.substr(fileName.rfind('/') + 1); // npos + 1 is 0
}

// The sound output fed in pieces of AudioSinkPieceTime: a decoder's buffers of a few milliseconds
// would each be written to the sound server on their own, waking it and the output's threads
// dozens of times a second. Without the splitter the sink is fed as it comes. `convert` puts
// the format and rate conversion the sink may need behind the splitter (playbin brings its own).
GstElement* InLargePieces(GstElement* sink, bool convert) {
    GstElement* split = gst_element_factory_make("audiobuffersplit", nullptr);
    GstElement* bin = gst_bin_new(nullptr);
    GstElement* last = nullptr;
    const auto append = [&](GstElement* element) {
        gst_bin_add(GST_BIN(bin), element);
        if (last == nullptr) {
            GstPad* input = gst_element_get_static_pad(element, "sink");
            gst_element_add_pad(bin, gst_ghost_pad_new("sink", input));
            gst_object_unref(input);
        } else {
            gst_element_link(last, element);
        }
        last = element;
    };
    if (split != nullptr) {
        gst_util_set_object_arg(G_OBJECT(split), "output-buffer-duration",
                                std::to_string(AudioSinkPieceTime / 1'000'000).c_str());
        append(split);
    }
    if (convert) {
        for (const char* name : {"audioconvert", "audioresample"}) {
            if (GstElement* element = gst_element_factory_make(name, nullptr)) {
                append(element);
            }
        }
    }
    append(sink);
    return bin;
}

void SetUpPlaybinOutput(GstElement*, GstElement* element, gpointer) {
    SetLargeSinkBuffers(element);
}

// The decoder's sound, once it knows what it gives, to the output.
void LinkToOutput(GstElement*, GstPad* pad, gpointer output) {
    GstPad* input = gst_element_get_static_pad(GST_ELEMENT(output), "sink");
    if (!gst_pad_is_linked(input)) {
        gst_pad_link(pad, input); // a stream the output cannot take fails the open
    }
    gst_object_unref(input);
}

// A file, the parser of its kind, a decoder for sound that is not plain PCM (decodebin passes
// PCM on untouched) and the output: cheaper to open and to run than playbin, which finds the
// file's type first and puts a queue and a thread behind the parser. Null when an element is
// missing.
GstElement* ParsedFilePipeline(const char* parser, const std::string& fileName,
                               GstElement* output) {
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* parse = gst_element_factory_make(parser, nullptr);
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    if (source == nullptr || parse == nullptr || decode == nullptr) {
        for (GstElement* element : {source, parse, decode, output}) {
            if (element != nullptr) {
                gst_object_unref(gst_object_ref_sink(element));
            }
        }
        return nullptr;
    }
    GstElement* pipeline = gst_pipeline_new(nullptr);
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(SetLargeSinkBuffersOnAdd), nullptr);
    g_object_set(source, "location", fileName.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, parse, decode, output, nullptr);
    gst_element_link_many(source, parse, decode, nullptr);
    KeepTrueBlockTiming(parse);
    g_signal_connect(decode, "pad-added", G_CALLBACK(LinkToOutput), output);
    return GST_ELEMENT(gst_object_ref_sink(pipeline));
}

// Whether `visit` holds for any object of the iteration; a list changed meanwhile is gone
// through again.
template <typename Visit> bool AnyOf(GstIterator* items, Visit visit) {
    GValue item = G_VALUE_INIT;
    bool found = false;
    for (bool done = false; !done && !found;) {
        switch (gst_iterator_next(items, &item)) {
        case GST_ITERATOR_OK:
            found = visit(g_value_get_object(&item));
            g_value_reset(&item);
            break;
        case GST_ITERATOR_RESYNC:
            gst_iterator_resync(items);
            break;
        default:
            done = true;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(items);
    return found;
}

// Whether any of the pipeline's streaming threads is at work. A reader stops its thread at the
// file's end or on a failure; a file that has stopped every thread without bringing its first
// sound or picture never will. (A demuxer that fails on a file cut short while decodebin is still
// trying it posts an error that decodebin drops, so such a file stalls without a word.)
bool Streaming(GstElement* pipeline) {
    return AnyOf(gst_bin_iterate_recurse(GST_BIN(pipeline)), [](gpointer element) {
        return AnyOf(gst_element_iterate_pads(GST_ELEMENT(element)), [](gpointer pad) {
            return gst_pad_get_task_state(GST_PAD(pad)) == GST_TASK_STARTED;
        });
    });
}

// The device reads only ends of plays and failures from the bus; everything else is dropped
// at once, so the bus never fills while nobody asks. A dropped message is the handler's to
// release: each holds its sender, so one kept would keep the whole pipeline alive.
GstBusSyncReply KeepEndsOnly(GstBus*, GstMessage* message, gpointer) {
    constexpr auto kept = GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE;
    if ((GST_MESSAGE_TYPE(message) & kept) != 0) {
        return GST_BUS_PASS;
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

TMediaError OpenError(GstMessage* message) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    TMediaError result = meUnknownFormat;
    if (error == nullptr) {
        return result;
    }
    if ((error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) ||
        (error->domain == GST_STREAM_ERROR && error->code == GST_STREAM_ERROR_CODEC_NOT_FOUND)) {
        result = meNoDecoder;
    } else if (error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
        case GST_RESOURCE_ERROR_NOT_FOUND:
            result = meFileNotFound;
            break;
        case GST_RESOURCE_ERROR_OPEN_READ:
        case GST_RESOURCE_ERROR_READ:
            result = meFileUnreadable;
            break;
        default: // the sound or picture output
            result = meNoDevice;
            break;
        }
    }
    g_error_free(error);
    return result;
}

std::uint32_t Clamp32(guint64 value) {
    return std::uint32_t(std::min<guint64>(value, std::numeric_limits<std::uint32_t>::max()));
}

// One file in one pipeline (a playbin, or a parsed file's). The pipeline plays on its own threads;
// the device learns of the end of a play, or of a failure, from the bus whenever it is asked
// anything.
class GstFileDevice final : public MediaDevice {
public:
    GstFileDevice(GstElement* pipeline, bool video, std::unique_ptr<VideoWindow> window)
        : pipeline_(pipeline), bus_(gst_element_get_bus(pipeline)), video_(video),
          window_(std::move(window)) {
        gst_bus_set_sync_handler(bus_, KeepEndsOnly, nullptr, nullptr);
    }
    ~GstFileDevice() override {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
        gst_object_unref(bus_);
        gst_object_unref(pipeline_);
        // The decoders free into the heaps of their streaming threads, which the allocator
        // keeps (a MIDI file's synthesizer alone loads a sound font of 150 MB): given back
        // here, a clock left idle after playing holds only what it uses.
        malloc_trim(0);
    }
    GstFileDevice(const GstFileDevice&) = delete;
    GstFileDevice& operator=(const GstFileDevice&) = delete;

    // Brings the file to its first sound or picture, paused, and shows the video window.
    TMediaError Preroll();

    TMediaError Status(MediaStatusItem item, int track, std::uint32_t& value) override;
    TMediaError SetTimeFormat(TMPTimeFormats format) override {
        if (format != tfMilliseconds && format != tfHMS && (format != tfFrames || rateNum_ == 0)) {
            return meBadTimeFormat;
        }
        format_ = format;
        return meOk;
    }
    bool AtEnd() override {
        Poll();
        return atFileEnd_;
    }
    TMediaError Play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to) override;
    TMediaError Stop() override {
        Poll();
        if (run_ != Run::Stopped) {
            gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        }
        run_ = Run::Stopped;
        return meOk;
    }
    TMediaError Pause() override {
        Poll();
        if (run_ == Run::Playing) {
            gst_element_set_state(pipeline_, GST_STATE_PAUSED);
            run_ = Run::Paused;
        }
        return meOk;
    }
    TMediaError Resume() override {
        Poll();
        if (run_ == Run::Paused) {
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
            run_ = Run::Playing;
        }
        return meOk;
    }
    TMediaError SetDoor(bool) override { return meUnsupported; }

private:
    enum class Run : std::uint8_t { Stopped, Playing, Paused };

    void ShowPicture();
    void Poll();
    void End(bool failed);
    GstClockTime Now();
    GstClockTime Duration();
    std::uint32_t Value(GstClockTime time) const;
    GstClockTime Time(std::uint32_t value) const;

    GstElement* pipeline_;
    GstBus* bus_;
    bool video_; // a playbin playing pictures as well
    std::unique_ptr<VideoWindow> window_;
    TMPTimeFormats format_ = tfMilliseconds;
    gint rateNum_ = 0, rateDen_ = 1; // video frames per second; 0 without a steady picture rate
    Run run_ = Run::Stopped;         // what the user asked for last
    bool toSet_ = false;             // the last play had an end position
    bool atFileEnd_ = false;         // the last play ran to the file's end, or failed
    bool seeking_ = false;           // until a seek has taken effect, the position is its target
    bool released_ = false;          // a failure left the pipeline stopped, to be prerolled again
    GstClockTime position_ = 0;      // the last position read
    GstClockTime duration_ = GST_CLOCK_TIME_NONE;
};

TMediaError GstFileDevice::Preroll() {
    const auto change = gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_ASYNC || change == GST_STATE_CHANGE_FAILURE) {
        // A failed change has posted its error already.
        const bool failed = change == GST_STATE_CHANGE_FAILURE;
        constexpr auto wanted = GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
        GstMessage* message = gst_bus_timed_pop_filtered(bus_, 0, wanted);
        int stalled = 0;
        for (GstClockTime waited = 0; message == nullptr && !failed; waited += StallLookInterval) {
            if (waited >= OpenTimeLimit) {
                // Running out of time says nothing of the file: a MIDI file's synthesizer, for
                // one, loads its whole sound font first, which a busy machine can take long over.
                return meOpenTimedOut;
            }
            stalled = Streaming(pipeline_) ? 0 : stalled + 1;
            if (stalled > StalledLooks) {
                return meUnknownFormat;
            }
            message = gst_bus_timed_pop_filtered(bus_, StallLookInterval, wanted);
        }
        if (message == nullptr) {
            return meUnknownFormat;
        }
        const TMediaError error =
            GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ? OpenError(message) : meOk;
        gst_message_unref(message);
        if (error != meOk) {
            return error;
        }
    }
    if (video_) {
        ShowPicture();
    }
    return meOk;
}

// The picture's size and rate as decoded (the window's sink scales to its window); a file
// without a video stream, or a device for sound, has none.
void GstFileDevice::ShowPicture() {
    GstPad* pad = nullptr;
    g_signal_emit_by_name(pipeline_, "get-video-pad", 0, &pad);
    GstCaps* caps = pad != nullptr ? gst_pad_get_current_caps(pad) : nullptr;
    GstVideoInfo info;
    if (caps != nullptr && gst_video_info_from_caps(&info, caps)) {
        rateNum_ = info.fps_n > 0 && info.fps_d > 0 ? info.fps_n : 0;
        rateDen_ = info.fps_d;
        format_ = rateNum_ > 0 ? tfFrames : tfMilliseconds;
        if (window_) {
            const gint parN = std::max(info.par_n, 1), parD = std::max(info.par_d, 1);
            window_->Show(int(gst_util_uint64_scale_int(guint64(info.width), parN, parD)),
                          info.height);
        }
    }
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
    if (pad != nullptr) {
        gst_object_unref(pad);
    }
}

TMediaError GstFileDevice::Status(MediaStatusItem item, int track, std::uint32_t& value) {
    using Item = MediaStatusItem;
    Poll();
    if (track < 0 || track > 1) {
        return meOutOfRange; // a file is one track
    }
    switch (item) {
    case Item::Mode:
        value = run_ == Run::Playing ? mpPlaying : run_ == Run::Paused ? mpPaused : mpStopped;
        break;
    case Item::Position:
        value = Value(track == 1 ? 0 : Now());
        break;
    case Item::Start:
        value = 0;
        break;
    case Item::Length: {
        const GstClockTime duration = Duration();
        value = Value(GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0);
        break;
    }
    case Item::NumberOfTracks:
    case Item::CurrentTrack:
    case Item::MediaPresent:
    case Item::Ready:
        value = 1;
        break;
    case Item::TimeFormat:
        value = format_;
        break;
    }
    return meOk;
}

TMediaError GstFileDevice::Play(std::optional<std::uint32_t> from,
                                std::optional<std::uint32_t> to) {
    Poll();
    if (!from && !to && atFileEnd_) {
        return meOk; // nothing is left to play
    }
    if (released_) {
        // Prerolled anew: the output is set up again, so a sound server that has come back
        // since the failure is found.
        if (const auto error = Preroll()) {
            return error;
        }
        released_ = false;
    }
    // A play to the end after one with an end position must lift that end.
    if (from || to || toSet_) {
        const GstClockTime start = from ? Time(*from) : Now();
        const GstClockTime duration = Duration();
        const GstClockTime stop = to ? Time(*to) : GST_CLOCK_TIME_NONE;
        const bool known = GST_CLOCK_TIME_IS_VALID(duration);
        if ((known && start > duration) || (to && (stop < start || (known && stop > duration)))) {
            return meOutOfRange;
        }
        if (!gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME,
                              GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                              GST_SEEK_TYPE_SET, gint64(start), GST_SEEK_TYPE_SET,
                              to ? gint64(stop) : -1)) {
            return meUnsupported;
        }
        position_ = start;
        seeking_ = true;
    }
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        return meHardware;
    }
    run_ = Run::Playing;
    toSet_ = to.has_value();
    atFileEnd_ = false;
    return meOk;
}

void GstFileDevice::Poll() {
    if (window_) {
        window_->Poll();
    }
    while (GstMessage* message = gst_bus_pop(bus_)) {
        const auto type = GST_MESSAGE_TYPE(message);
        gst_message_unref(message);
        if (type == GST_MESSAGE_ASYNC_DONE) {
            seeking_ = false;
        } else {
            End(type == GST_MESSAGE_ERROR);
        }
    }
}

// A failure mid-file ends the play as if the file ended there, so the next play starts over.
// The failed pipeline lets go of the file and the output (a sound server that went away, a
// file on a drive that was removed) until that play.
void GstFileDevice::End(bool failed) {
    seeking_ = false;
    position_ = Now();
    atFileEnd_ = failed || !toSet_;
    run_ = Run::Stopped;
    released_ = failed;
    gst_element_set_state(pipeline_, failed ? GST_STATE_NULL : GST_STATE_PAUSED);
}

GstClockTime GstFileDevice::Now() {
    gint64 position = 0;
    if (atFileEnd_ && GST_CLOCK_TIME_IS_VALID(Duration())) {
        position_ = duration_;
    } else if (!seeking_ && gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position) &&
               position >= 0) {
        position_ = GstClockTime(position);
    }
    if (GST_CLOCK_TIME_IS_VALID(Duration())) {
        position_ = std::min(position_, duration_);
    }
    return position_;
}

// Some formats learn their length only as they play, so it is asked for every time.
GstClockTime GstFileDevice::Duration() {
    gint64 duration = 0;
    if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration) && duration >= 0) {
        duration_ = GstClockTime(duration);
    }
    return duration_;
}

std::uint32_t GstFileDevice::Value(GstClockTime time) const {
    switch (format_) {
    case tfHMS: {
        const guint64 seconds = time / GST_SECOND;
        return PackHMS(unsigned(std::min<guint64>(seconds / 3600, 255)),
                       unsigned(seconds / 60 % 60), unsigned(seconds % 60));
    }
    case tfFrames:
        return Clamp32(gst_util_uint64_scale(time, guint64(rateNum_), GST_SECOND * rateDen_));
    default:
        return Clamp32(time / GST_MSECOND);
    }
}

GstClockTime GstFileDevice::Time(std::uint32_t value) const {
    switch (format_) {
    case tfHMS:
        return (MediaByte(value, 0) * 3600ull + MediaByte(value, 1) * 60ull + MediaByte(value, 2)) *
               GST_SECOND;
    case tfFrames:
        return gst_util_uint64_scale(value, GST_SECOND * rateDen_, guint64(rateNum_));
    default:
        return value * GST_MSECOND;
    }
}

class FileDriver final : public MediaDriver {
public:
    FileDriver(const FileType& type, std::string audioSink)
        : type_(type), audioSink_(std::move(audioSink)) {}

    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override;

private:
    // A new pipeline for the file, owned by the caller; null when GStreamer lacks an element.
    GstElement* ParsedPipeline(const std::string& fileName) const;
    GstElement* PlaybinPipeline(const std::string& fileName,
                                std::unique_ptr<VideoWindow>& window) const;
    // The sink for the type's video: the window's, or one that drops every picture.
    GstElement* VideoSink(const std::string& fileName, std::unique_ptr<VideoWindow>& window) const;

    const FileType& type_;
    std::string audioSink_;
};

TMediaError FileDriver::Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) {
    std::string content;
    if (const auto error = ReadMediaFileType(fileName, content)) {
        return error;
    }
    if (std::find(type_.Contents.begin(), type_.Contents.end(), content) == type_.Contents.end()) {
        return meUnknownFormat;
    }
    std::unique_ptr<VideoWindow> window;
    GstElement* pipeline =
        type_.Parser != nullptr ? ParsedPipeline(fileName) : PlaybinPipeline(fileName, window);
    if (pipeline == nullptr) {
        return meNoDevice;
    }
    auto opened = std::make_unique<GstFileDevice>(pipeline, type_.Video, std::move(window));
    if (const auto error = opened->Preroll()) {
        return error;
    }
    device = std::move(opened);
    return meOk;
}

GstElement* FileDriver::ParsedPipeline(const std::string& fileName) const {
    GstElement* sink = MakeAudioSink(audioSink_);
    return sink != nullptr ? ParsedFilePipeline(type_.Parser, fileName, InLargePieces(sink, true))
                           : nullptr;
}

GstElement* FileDriver::PlaybinPipeline(const std::string& fileName,
                                        std::unique_ptr<VideoWindow>& window) const {
    gchar* uri = gst_filename_to_uri(fileName.c_str(), nullptr);
    GstElement* playbin = uri != nullptr ? gst_element_factory_make("playbin", nullptr) : nullptr;
    if (playbin == nullptr) {
        g_free(uri);
        return nullptr;
    }
    gst_object_ref_sink(playbin);
    const guint flags = PlayAudio | PlaySoftVolume | (type_.Video ? PlayVideo : 0);
    g_object_set(playbin, "uri", uri, "flags", flags, nullptr);
    g_free(uri);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(SetUpPlaybinOutput), nullptr);
    if (GstElement* sink = MakeAudioSink(audioSink_)) {
        g_object_set(playbin, "audio-sink", InLargePieces(sink, false), nullptr);
    }
    GstElement* videoSink = type_.Video ? VideoSink(fileName, window) : nullptr;
    if (videoSink != nullptr) {
        g_object_set(playbin, "video-sink", videoSink, nullptr);
    }
    return playbin;
}

GstElement* FileDriver::VideoSink(const std::string& fileName,
                                  std::unique_ptr<VideoWindow>& window) const {
    window = VideoWindow::Open(BaseName(fileName));
    if (window) {
        if (GstElement* sink = gst_element_factory_make("ximagesink", nullptr)) {
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink), window->Handle());
            return sink;
        }
        window.reset();
    }
    // Pictures are still taken at their times, so positions and frames run as with a window.
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink != nullptr) {
        g_object_set(sink, "sync", TRUE, nullptr);
    }
    return sink;
}

} // namespace

std::unique_ptr<MediaDriver> OpenGstFileDriver(const FileType& type, const std::string& audioSink) {
    return std::make_unique<FileDriver>(type, audioSink);
}
