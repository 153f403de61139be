#include "media/gst_audio_sink.h"

#include <gst/audio/gstaudiobasesink.h>

GstElement* MakeAudioSink(const std::string& description) {
    if (description.empty())
        return gst_element_factory_make("autoaudiosink", nullptr);
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    g_clear_error(&error);
    return sink;
}

void SetLargeSinkBuffers(GstElement* element) {
    if (GST_IS_AUDIO_BASE_SINK(element)) {
        g_object_set(element, "buffer-time", AudioSinkBufferTime, "latency-time",
                     AudioSinkPieceTime, nullptr);
    }
}

void SetLargeSinkBuffersOnAdd(GstBin*, GstBin*, GstElement* element, gpointer) {
    SetLargeSinkBuffers(element);
}
