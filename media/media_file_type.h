// SPDX-License-Identifier: GPL-3.0-or-later
// What a media file holds, judged from its first bytes by GStreamer's type finders, so that a
// device type refuses a file of another kind whatever its name says.
#pragma once

#include "media/media_device.h"

#include <string>

// meOk with the file's media type ("audio/x-wav"; empty when no type finder knows the bytes), or
// why the file cannot be read at all. GStreamer must be initialised.
TMediaError ReadMediaFileType(const std::string& fileName, std::string& mediaType);
