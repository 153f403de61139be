// SPDX-License-Identifier: GPL-3.0-or-later
// GStreamer and everything that uses it live in a library of their own beside the program,
// loaded at the first sound, file or disc that needs them: an idle clock never maps GStreamer.
// Code that uses GStreamer goes into that library and is reached through GStreamerModule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class WavePlayer;
class CdAudioReader;
class CdAudioStream;
class MediaDriver;
struct FileType;

// What the library offers. GStreamer is initialised before any of these is handed out.
struct GStreamerModule {
    // Alerts (audio/wave_player.h).
    std::unique_ptr<WavePlayer> (*OpenWavePlayer)(const std::string& audioSink);
    // Disc audio (media/cd_audio_stream.h).
    std::unique_ptr<CdAudioStream> (*StartCdAudio)(std::unique_ptr<CdAudioReader> reader,
                                                   std::int32_t from, std::int32_t to,
                                                   const std::string& sink);
    // The driver of one file device type (media/file_drivers.h).
    std::unique_ptr<MediaDriver> (*OpenFileDriver)(const FileType& type,
                                                   const std::string& audioSink);
};

// The library's file name, in the program's folder.
inline constexpr const char* kGStreamerModuleFile = "gstreamer_media.so";
// The library's one entry: initialises GStreamer and returns the table, or null when GStreamer
// cannot start.
inline constexpr const char* kGStreamerModuleEntry = "ChronellaGStreamerModule";

// Loads the library at `path` and initialises GStreamer; null when either fails. A loaded
// library stays for the life of the process, and the first one loaded is the one that
// EnsureGStreamer gives (so a test can load the library from the build tree).
const GStreamerModule* LoadGStreamerModule(const std::string& path);

// The library, loaded from beside the program on the first call unless one is loaded already:
// call it before the first use of GStreamer. Every later call gives the first call's answer.
const GStreamerModule* EnsureGStreamer();
