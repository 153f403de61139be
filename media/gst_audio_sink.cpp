// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst_audio_sink.h"

#include <gst/audio/gstaudiobasesink.h>

// Sets the buffer times only on an audio base sink, which has these properties; the signal handler
// hands each added element to the same check.
void SetLargeSinkBuffers(GstElement* element) {
    if (GST_IS_AUDIO_BASE_SINK(element)) {
        g_object_set(element, "buffer-time", AudioSinkBufferTime, "latency-time",
                     AudioSinkPieceTime, nullptr);
    }
}

void SetLargeSinkBuffersOnAdd(GstBin*, GstBin*, GstElement* element, gpointer) {
    SetLargeSinkBuffers(element);
}
