// SPDX-License-Identifier: GPL-3.0-or-later
// The file device types: "waveaudio" (.wav), "sequencer" (.mid, .rmi, played by a General MIDI
// synthesizer), "avivideo" (.avi) and "mpegvideo" (.mpg, .mpeg, .dat). A device plays one file,
// and refuses a file whose content is not of its kind. They play over GStreamer, loaded at the
// first file opened (media/gst_file_device.h).
#pragma once

#include "media/media_device.h"

#include <string>
#include <string_view>
#include <vector>

struct FileType {
    std::string Name;
    std::vector<std::string> Extensions;
    std::vector<std::string_view> Contents; // media types of the files it plays
    bool Video;
    // The GStreamer element that reads the kind's files when one does (the device is then a
    // file, that parser and the output); null to play through playbin.
    const char* Parser;
};

const std::vector<FileType>& FileTypes();

// Registers the four types with their extensions. audioSink: the sound output as a GStreamer
// bin description (as in a launch line); empty for the desktop's default output.
void AddFileDrivers(MediaSystem& system, const std::string& audioSink = {});
