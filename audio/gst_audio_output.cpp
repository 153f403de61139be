// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/gst_audio_output.h"

namespace {

// The desktop's sound server, then the ALSA default device (which on a desktop leads to the
// server too). GStreamer's automatic choice would fall through, on a machine without sound, to
// outputs nobody asked for (OpenAL, OSS), which complain on the terminal or play into nothing.
constexpr const char* kDesktopOutputs[] = {"pulsesink", "pipewiresink", "alsasink"};

// Whether an output of that kind can be opened now; false when the kind is not installed.
bool Opens(const char* name) {
    GstElement* sink = gst_element_factory_make(name, nullptr);
    if (!sink)
        return false;
    gst_object_ref_sink(sink);
    const bool opened = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opened;
}

// The first desktop output that opens; where none does, the first one installed, so that the
// pipeline fails to play and the player says so.
GstElement* DesktopAudioSink() {
    for (const char* name : kDesktopOutputs) {
        if (Opens(name))
            return gst_element_factory_make(name, nullptr);
    }
    for (const char* name : kDesktopOutputs) {
        if (GstElement* sink = gst_element_factory_make(name, nullptr))
            return sink;
    }
    return nullptr;
}

} // namespace

GstElement* MakeAudioSink(const std::string& description) {
    if (description.empty())
        return DesktopAudioSink();
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    g_clear_error(&error);
    return sink;
}
