// SPDX-License-Identifier: GPL-3.0-or-later
// The file devices over GStreamer, part of the GStreamer library (platform/gstreamer.h). Video
// shows in a window of the device's own, titled with the file name; without a display it is
// decoded and dropped.
#pragma once

#include "media/file_drivers.h"
#include "media/media_driver.h"

#include <memory>
#include <string>

// Needs GStreamer initialised. The driver of `type`, as registered by AddFileDrivers.
std::unique_ptr<MediaDriver> OpenGstFileDriver(const FileType& type, const std::string& audioSink);
