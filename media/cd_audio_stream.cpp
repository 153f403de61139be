// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cd_audio_stream.h"

#include "platform/gstreamer.h"

// Passes the reader on to the GStreamer module that EnsureGStreamer supplies; when there is none,
// the caller gets null and the reader is destroyed on return.
std::unique_ptr<CdAudioStream> CdAudioStream::Start(std::unique_ptr<CdAudioReader> reader,
                                                    std::int32_t from, std::int32_t to,
                                                    const std::string& sink) {
    const GStreamerModule* gstreamer = EnsureGStreamer();
    if (gstreamer == nullptr) {
        return nullptr;
    }
    return gstreamer->StartCdAudio(std::move(reader), from, to, sink);
}
