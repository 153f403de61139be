// GStreamer and everything that uses it live in a library of their own beside the program,
// loaded at the first sound, file or disc that needs them: an idle clock never maps GStreamer.
// Code that uses GStreamer goes into that library and is reached through GStreamerModule.
#pragma once

#include "audio/wave_player.h"

#include <memory>
#include <string>

// What the library offers. GStreamer is initialised before any of these is handed out.
struct GStreamerModule {
    std::unique_ptr<WavePlayer> (*OpenWavePlayer)(const std::string& audioSink);
};

// The library's file name, in the program's folder.
inline constexpr const char* kGStreamerModuleFile = "gstreamer_media.so";
// The library's one entry: initialises GStreamer and returns the table, or null when GStreamer
// cannot start.
inline constexpr const char* kGStreamerModuleEntry = "ChronellaGStreamerModule";

// Loads the library at `path` and initialises GStreamer; null when either fails. A loaded
// library stays for the life of the process.
const GStreamerModule* LoadGStreamerModule(const std::string& path);

// The library beside the program, loaded on the first call: call it before the first use of
// GStreamer. Every later call gives the first call's answer at once.
const GStreamerModule* EnsureGStreamer();
