// The entry of the GStreamer library (see audio/gstreamer.h).
#include "audio/gst_wave_player.h"
#include "audio/gstreamer.h"

#include <gst/gst.h>

extern "C" __attribute__((visibility("default"))) const GStreamerModule*
ChronellaGStreamerModule() {
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return nullptr;
    static const GStreamerModule module{&OpenGstWavePlayer};
    return &module;
}
