#include "media/gst_audio_sink.h"

GstElement* MakeAudioSink(const std::string& description) {
    if (description.empty())
        return gst_element_factory_make("autoaudiosink", nullptr);
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    g_clear_error(&error);
    return sink;
}
