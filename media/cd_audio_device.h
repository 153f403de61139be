// SPDX-License-Identifier: GPL-3.0-or-later
// The "cdaudio" device type: audio CDs in the drive or in a disc image. Positions come in
// milliseconds, MSF (time into the disc) or TMSF (track, then time into the track).
#pragma once

#include "media/cd_transport.h"
#include "media/media_driver.h"

#include <memory>
#include <string>

// Opens "cdaudio" devices. Every device it opens shares one drive, so a door moved through one
// is seen by all, and a play goes on when the device that started it is closed.
class CdAudioDriver final : public MediaDriver {
public:
    // drive: the CD drive's device path, empty for the system's default drive. sink: the
    // GStreamer description of the audio sink that plays the disc, empty for the default one.
    explicit CdAudioDriver(std::string drive = {}, std::string sink = {});
    // Plays a CUE/BIN image instead of the drive; an empty path goes back to the drive.
    void SetImage(std::string cuePath);
    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override;

private:
    std::string drive_;
    std::string image_;
    std::string sink_;
    std::shared_ptr<CdTransport> transport_; // made at the first open
};
