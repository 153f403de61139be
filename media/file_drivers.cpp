// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_drivers.h"

#include "media/media_driver.h"
#include "platform/gstreamer.h"

namespace {

// Stands in for a type's GStreamer driver until the first file is opened.
class LazyFileDriver final : public MediaDriver {
public:
    LazyFileDriver(const FileType& type, std::string audioSink)
        : type_(type), audioSink_(std::move(audioSink)) {}

    TMediaError Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) override {
        if (fileName.empty()) {
            return meMissingParameter;
        }
        // A failed load leaves driver_ null, so the next open asks for GStreamer again; once made,
        // the driver serves every later open.
        if (!driver_) {
            const GStreamerModule* gstreamer = EnsureGStreamer();
            if (gstreamer == nullptr) {
                return meNoDevice;
            }
            driver_ = gstreamer->OpenFileDriver(type_, audioSink_);
        }
        return driver_->Open(fileName, device);
    }

private:
    // Refers into the static list of FileTypes, which outlives the drivers; a type from a
    // temporary list would dangle.
    const FileType& type_;
    std::string audioSink_;
    std::unique_ptr<MediaDriver> driver_;
};

} // namespace

const std::vector<FileType>& FileTypes() {
    // Built at the first call and const from then on: the registered drivers hold references to
    // its elements, so they must not move.
    static const std::vector<FileType> types = {
        {"waveaudio", {"wav"}, {"audio/x-wav", "audio/x-rf64"}, false, "wavparse"},
        {"sequencer", {"mid", "rmi"}, {"audio/midi", "audio/riff-midi"}, false, nullptr},
        {"avivideo", {"avi"}, {"video/x-msvideo"}, true, nullptr},
        {"mpegvideo",
         {"mpg", "mpeg", "dat"},
         {"video/mpeg", "video/mpegts", "video/x-cdxa"},
         true,
         nullptr},
    };
    return types;
}

void AddFileDrivers(MediaSystem& system, const std::string& audioSink) {
    for (const FileType& type : FileTypes()) {
        // Registering only makes the placeholder, so a program that opens no media file does not
        // load GStreamer through these drivers.
        system.AddDriver(type.Name, std::make_shared<LazyFileDriver>(type, audioSink),
                         type.Extensions);
    }
}
