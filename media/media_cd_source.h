// SPDX-License-Identifier: GPL-3.0-or-later
// The disc in a CD drive as libcdio reads it: from a physical drive, or from a CUE/BIN image
// that stands in for one.
#pragma once

#include "media/cd_audio_reader.h"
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
    bool Audio;          // false for a data track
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
    // Nothing without a disc, with one whose tracks do not follow each other on the disc, or
    // with one that holds no audio.
    virtual std::optional<CdToc> ReadToc() = 0;
    // A reader of the disc's sectors for one play; null when the disc cannot be read.
    virtual std::unique_ptr<CdAudioReader> OpenAudioReader() = 0;
};

// The drive at the device path, or the system's default drive for an empty path; null when
// there is no such drive.
std::unique_ptr<CdSource> OpenCdDrive(const std::string& device);
// The image, null when it cannot be read. libcdio reads the BIN beside the CUE with the same
// name. The door is simulated: opening takes the disc out, closing reads the image again.
std::unique_ptr<CdSource> OpenCdImage(const std::string& cuePath);
// Why the image named by `cuePath` cannot be played: the CUE file cannot be read, the BIN beside
// it is missing, or it is no CUE sheet of a disc with audio; empty when it can be played.
std::string CdImageProblem(const std::string& cuePath);
