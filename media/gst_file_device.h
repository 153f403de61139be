// The file device types over GStreamer: "waveaudio" (.wav), "sequencer" (.mid, .rmi, played by
// a General MIDI synthesizer), "avivideo" (.avi) and "mpegvideo" (.mpg, .mpeg, .dat). A device
// plays one file, and refuses a file whose content is not of its kind. Video shows in a window of
// the device's own, titled with the file name; without a display it is decoded and dropped.
#pragma once

#include "media/media_device.h"

#include <string>

// Registers the four types with their extensions. audioSink: the sound output as a GStreamer
// bin description (as in a launch line); empty for the desktop's default output.
void AddFileDrivers(MediaSystem& system, const std::string& audioSink = {});
