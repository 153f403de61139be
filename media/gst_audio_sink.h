// The audio output of the media devices' pipelines.
#pragma once

#include <gst/gst.h>
#include <string>

// The desktop's audio output for an empty description; otherwise the bin the description
// names (tests record with one). Null when the description does not parse.
GstElement* MakeAudioSink(const std::string& description);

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
