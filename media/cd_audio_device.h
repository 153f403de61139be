// The "cdaudio" device type: audio CDs in the drive or in a disc image. Positions come in
// milliseconds, MSF (time into the disc) or TMSF (track, then time into the track).
#pragma once

#include "media/media_cd_source.h"
#include "media/media_driver.h"

#include <memory>
#include <string>

// Opens "cdaudio" devices. Every device it opens shares one drive, so a door moved through one
// is seen by all.
class CdAudioDriver final : public MediaDriver {
public:
    // drive: the CD drive's device path, empty for the system's default drive.
    explicit CdAudioDriver(std::string drive = {});
    // Plays a CUE/BIN image instead of the drive; an empty path goes back to the drive.
    void SetImage(std::string cuePath);
    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override;

private:
    std::string drive_;
    std::string image_;
    std::shared_ptr<CdSource> source_; // found at the first open
};
