// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output of every GStreamer pipeline of the program: alerts, files and disc audio.
#pragma once

#include <gst/gst.h>
#include <string>

// The desktop's audio output for an empty description; otherwise the bin the description
// names (tests record with one). Null when the description does not parse.
GstElement* MakeAudioSink(const std::string& description);
