// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpegdll/output.h"

#include "mpegdll/mpegdll.h"

#include <cstdlib>
#include <fmt123.h>

namespace {

// The libout123 modules to try for the default audio device: CHRONELLA_MPEG_OUTPUT when set
// (e.g. "dummy" on a machine without sound), else libout123's own list.
const char* DefaultDriver() {
    const char* driver = std::getenv("CHRONELLA_MPEG_OUTPUT");
    return driver != nullptr && *driver != '\0' ? driver : nullptr;
}

} // namespace

Output::Output() : handle_(out123_new()) {
    if (handle_ != nullptr) {
        out123_param_int(handle_, OUT123_ADD_FLAGS, OUT123_QUIET);
        // A short device buffer keeps the reported position close to what is heard and lets a
        // stop or a close return quickly.
        out123_param_float(handle_, OUT123_DEVICEBUFFER, 0.2);
    }
}

Output::~Output() {
    if (handle_ != nullptr) {
        out123_del(handle_);
    }
}

int Output::Start(int device, const std::string& fileName, long rate, int channels) {
    const bool toFile = device == MPEG_OUTPUT_WAV;
    // libout123 writes a file without a name to standard output; that is never wanted here.
    if (handle_ == nullptr || (toFile && fileName.empty())) {
        return MPEG_ERR_OUTPUT;
    }
    const int opened = toFile ? out123_open(handle_, "wav", fileName.c_str())
                              : out123_open(handle_, DefaultDriver(), nullptr);
    if (opened != OUT123_OK) {
        return MPEG_ERR_OUTPUT;
    }
    if (out123_start(handle_, rate, channels, MPG123_ENC_SIGNED_16) != OUT123_OK) {
        out123_close(handle_);
        return MPEG_ERR_OUTPUT;
    }
    pieceBytes_ = static_cast<std::size_t>(rate / 10 * channels * 2);
    pending_.clear();
    pending_.reserve(pieceBytes_ + 8192);
    return 0;
}

bool Output::Write(const unsigned char* data, std::size_t bytes) {
    pending_.insert(pending_.end(), data, data + bytes);
    return pending_.size() < pieceBytes_ || Flush();
}

bool Output::Flush() {
    const std::size_t bytes = pending_.size();
    const bool written = bytes == 0 || out123_play(handle_, pending_.data(), bytes) == bytes;
    pending_.clear();
    return written;
}

void Output::Pause() {
    out123_pause(handle_);
}

void Output::Continue() {
    out123_continue(handle_);
}

void Output::Finish() {
    Flush();
    out123_drain(handle_);
    out123_close(handle_);
}

void Output::Abort() {
    pending_.clear();
    out123_drop(handle_);
    out123_close(handle_);
}
