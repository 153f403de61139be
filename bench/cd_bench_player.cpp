// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one track of a CUE/BIN disc image through the "cdaudio" device to the default audio
// sink, the way the clock does, and returns when the device has stopped by itself.
//   cd_bench_player DISC.cue [TRACK]
#include "media/cd_audio_device.h"
#include "media/media_device.h"
#include "platform/gstreamer.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DISC.cue [TRACK]\n", argv[0]);
        return 2;
    }
    if (LoadGStreamerModule(GSTREAMER_MODULE) == nullptr) {
        std::fprintf(stderr, "GStreamer cannot start\n");
        return 1;
    }
    auto driver = std::make_shared<CdAudioDriver>();
    driver->SetImage(argv[1]);
    MediaSystem media;
    media.AddDriver("cdaudio", driver);
    const std::string track = argc == 3 ? argv[2] : "1";
    const std::string commands[] = {"open cdaudio", "set cdaudio time format tmsf",
                                    "play cdaudio from " + track};
    for (const auto& command : commands) {
        if (const auto error = media.SendString(command)) {
            std::fprintf(stderr, "%s: %s\n", command.c_str(), MediaErrorText(error).data());
            return 1;
        }
    }
    // The clock looks at the device on its slow tick.
    std::string mode = "playing";
    while (mode == "playing") {
        std::this_thread::sleep_for(std::chrono::milliseconds(2700));
        media.SendString("status cdaudio mode", &mode);
    }
    return mode == "stopped" ? 0 : 1;
}
