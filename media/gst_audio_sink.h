// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output of the media devices' pipelines.
#pragma once

#include "audio/gst_audio_output.h"

#include <gst/gst.h>

// The sound server's buffer and the piece written into it at a time, in microseconds: large, so
// the output and the server wake each other about once a second. Pause, stop and seek still act
// at once.
constexpr gint64 AudioSinkBufferTime = 4'000'000;
constexpr gint64 AudioSinkPieceTime = 1'000'000;

// Gives an audio output those buffers; any other element is left as it is.
void SetLargeSinkBuffers(GstElement* element);
// The same for each element added anywhere inside a pipeline ("deep-element-added"), so that
// the output the default sink picks is reached too.
void SetLargeSinkBuffersOnAdd(GstBin*, GstBin*, GstElement* element, gpointer);
