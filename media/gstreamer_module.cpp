// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the GStreamer library (see platform/gstreamer.h).
#include "audio/gst_wave_player.h"
#include "media/gst_cd_audio_stream.h"
#include "media/gst_file_device.h"
#include "platform/gstreamer.h"

#include <gst/gst.h>

// Starts GStreamer through the check that reports failure instead of ending the process, then
// returns a static table of three functions, valid for the library's lifetime, or null.
extern "C" __attribute__((visibility("default"))) const GStreamerModule*
ChronellaGStreamerModule() {
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return nullptr;
    static const GStreamerModule module{&OpenGstWavePlayer, &StartGstCdAudioStream,
                                        &OpenGstFileDriver};
    return &module;
}
