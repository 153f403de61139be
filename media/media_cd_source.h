// The disc in a CD drive as libcdio reads it: from a physical drive, or from a CUE/BIN image
// that stands in for one.
#pragma once

#include "media/media_device.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Positions are logical sectors: CD frames of 1/75 second from the start of the program area.
struct CdTrack {
    std::int32_t Start;  // first frame
    std::int32_t Frames; // up to the next track's start, or the lead-out
};

struct CdToc {
    std::vector<CdTrack> Tracks; // 1..99, numbered 1..n in disc order
    std::int32_t LeadOut;        // the frame after the last track
};

class CdSource {
public:
    virtual ~CdSource() = default;
    virtual bool DoorOpen() = 0;
    // Returns once the door has moved.
    virtual TMediaError SetDoor(bool open) = 0;
    // Nothing without a disc, or with one whose tracks do not follow each other on the disc.
    virtual std::optional<CdToc> ReadToc() = 0;
};

// The drive at the device path, or the system's default drive for an empty path; null when
// there is no such drive.
std::unique_ptr<CdSource> OpenCdDrive(const std::string& device);
// The image, null when it cannot be read. libcdio reads the BIN beside the CUE with the same
// name. The door is simulated: opening takes the disc out, closing reads the image again.
std::unique_ptr<CdSource> OpenCdImage(const std::string& cuePath);
