// SPDX-License-Identifier: GPL-3.0-or-later
// Wave playback over a GStreamer playbin; part of the GStreamer library (platform/gstreamer.h).
#pragma once

#include "audio/wave_player.h"

// Needs GStreamer initialised. `audioSink` as for OpenWavePlayer; null when no playbin can be
// made.
std::unique_ptr<WavePlayer> OpenGstWavePlayer(const std::string& audioSink);
