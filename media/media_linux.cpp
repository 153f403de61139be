// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cd_audio_device.h"
#include "media/file_drivers.h"
#include "media/media_cd_source.h"
#include "media/media_device.h"

namespace {

// Builds the program's one media system on first use, with the CD and file drivers registered, and
// keeps a shared hold on the CD driver so its disc image can be changed later.
struct Media {
    Media() {
        System.AddDriver("cdaudio", Cd);
        AddFileDrivers(System);
    }
    std::shared_ptr<CdAudioDriver> Cd = std::make_shared<CdAudioDriver>();
    MediaSystem System;
};

Media& TheMedia() {
    static Media media;
    return media;
}

} // namespace

MediaSystem& SystemMedia() {
    return TheMedia().System;
}

std::string SetCdImage(const std::string& cuePath) {
    TheMedia().Cd->SetImage(cuePath);
    return cuePath.empty() ? std::string() : CdImageProblem(cuePath);
}
