// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpegdll/input.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the file for reading, or -1 when it cannot be opened or is not a regular file.
// Anything else could wait for ever (a FIFO without a writer, a terminal) or never end (a device),
// and a device may act on being opened, so the name is looked at before it is opened; the open
// itself does not wait, and what it opened is checked again in case the name changed in between.
int OpenRegularFile(const char* fileName) {
    struct stat info {};
    if (fileName == nullptr || stat(fileName, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    const int file = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return -1;
    }
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(file, F_SETFL, 0) != 0) {
        close(file);
        return -1;
    }
    return file;
}

} // namespace

int Input::Begin() {
    Close();
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (handle_ == nullptr) {
        return MPEG_ERR_INTERNAL;
    }
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Accept any rate and channel count, but only as 16-bit samples.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    return 0;
}

int Input::OpenFile(const char* fileName) {
    if (const int error = Begin(); error != 0) {
        return error;
    }
    file_ = OpenRegularFile(fileName);
    if (file_ < 0 || mpg123_open_fd(handle_, file_) != MPG123_OK) {
        Close();
        return MPEG_ERR_INPUT;
    }
    seekable_ = true;
    return Prepare();
}

int Input::OpenStream(const StreamCallbacks& callbacks) {
    if (const int error = Begin(); error != 0) {
        return error;
    }
    if (callbacks.read == nullptr) {
        Close();
        return MPEG_ERR_INPUT;
    }
    fromStream_ = true;
    callbacks_ = callbacks;
    MpegBool nonseekable = 0;
    if (callbacks_.open != nullptr) {
        callbacks_.open(callbacks_.user, &nonseekable, &context_);
    }
    seekable_ = nonseekable == 0 && callbacks_.seek != nullptr;
    mpg123_replace_reader_handle(handle_, ReadStream, seekable_ ? SeekStream : NoSeek, nullptr);
    if (!seekable_) {
        // Without seeking, the size helps libmpg123 estimate the length.
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_NO_PEEK_END, 0);
        std::int32_t size = -1;
        if (callbacks_.getSize != nullptr) {
            callbacks_.getSize(callbacks_.user, context_, &size);
        }
        if (size > 0) {
            mpg123_set_filesize(handle_, size);
        }
    }
    if (mpg123_open_handle(handle_, this) != MPG123_OK) {
        Close();
        return MPEG_ERR_INPUT;
    }
    return Prepare();
}

// Reads the first frame's format and fixes the output to it (libmpg123 converts later changes),
// then counts the frames of an input that can seek.
int Input::Prepare() {
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate_, &channels_, &encoding) != MPG123_OK || rate_ <= 0) {
        Close();
        return MPEG_ERR_INPUT;
    }
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate_, channels_, MPG123_ENC_SIGNED_16);
    mpg123_frameinfo2 info{};
    mpg123_info2(handle_, &info);
    layer_ = info.layer;
    // A header (Xing, LAME) may tell the length, or it may be missing or wrong; reading every frame
    // header gives the exact length and lets every seek land on its sample. It reads the whole
    // stream once, but decodes nothing.
    if (seekable_ && mpg123_scan(handle_) != MPG123_OK) {
        Close();
        return MPEG_ERR_INPUT;
    }
    return 0;
}

std::int64_t Input::Length() {
    mpg123_frameinfo2 info{};
    if (seekable_ || mpg123_info2(handle_, &info) != MPG123_OK || info.rate == rate_) {
        return std::max<off_t>(mpg123_length(handle_), 0);
    }
    // A frame at another rate is converted to the first one's, and then libmpg123's own length
    // walks every frame it expects: a stream whose header claims billions of frames would stall
    // the player, which asks after each frame. Frames times their converted size costs nothing.
    const std::int64_t frames = std::max<off_t>(mpg123_framelength(handle_), 0);
    return frames * mpg123_spf(handle_) * rate_ / info.rate;
}

void Input::Close() {
    if (handle_ != nullptr) {
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    if (file_ >= 0) {
        close(file_);
        file_ = -1;
    }
    if (fromStream_ && callbacks_.close != nullptr) {
        callbacks_.close(callbacks_.user, context_);
    }
    fromStream_ = false;
    callbacks_ = {};
    context_ = nullptr;
    seekable_ = false;
    rate_ = 0;
    channels_ = 0;
    layer_ = 0;
}

int Input::Bitrate() const {
    mpg123_frameinfo2 info{};
    if (handle_ == nullptr || mpg123_info2(handle_, &info) != MPG123_OK) {
        return 0;
    }
    return info.bitrate;
}

bool Input::NextFrame(const unsigned char*& audio, std::size_t& bytes) {
    for (;;) {
        off_t frame = 0;
        unsigned char* data = nullptr;
        const int result = mpg123_decode_frame(handle_, &frame, &data, &bytes);
        if (result == MPG123_OK && bytes > 0) {
            audio = data;
            return true;
        }
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            return false;
        }
    }
}

std::int64_t Input::SeekSample(std::int64_t sample) {
    if (!seekable_) {
        return -1;
    }
    const off_t landed =
        mpg123_seek(handle_, std::clamp<std::int64_t>(sample, 0, Length()), SEEK_SET);
    return landed < 0 ? -1 : landed;
}

int Input::Rewind() {
    if (seekable_) {
        return SeekSample(0) == 0 ? 0 : MPEG_ERR_INPUT;
    }
    MpegBool restarted = 0;
    if (callbacks_.restart != nullptr) {
        callbacks_.restart(callbacks_.user, context_, &restarted);
    }
    if (restarted == 0) {
        return MPEG_ERR_NONSEEKABLE;
    }
    // The stream is at its start again; libmpg123 reads it as a new one.
    mpg123_close(handle_);
    return mpg123_open_handle(handle_, this) == MPG123_OK ? 0 : MPEG_ERR_INPUT;
}

mpg123_ssize_t Input::ReadStream(void* self, void* buffer, std::size_t count) {
    const Input& input = *static_cast<Input*>(self);
    const auto wanted = static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
    std::int32_t got = 0;
    MpegBool ok = 0;
    input.callbacks_.read(input.callbacks_.user, input.context_, buffer, wanted, &got, &ok);
    // A count beyond the request would mean the owner overran our buffer; treat it as a failure.
    if (ok == 0 || got < 0 || got > wanted) {
        return -1;
    }
    return got;
}

off_t Input::SeekStream(void* self, off_t offset, int origin) {
    const Input& input = *static_cast<Input*>(self);
    if (offset < INT32_MIN || offset > INT32_MAX) {
        return -1;
    }
    std::int32_t position = -1;
    input.callbacks_.seek(input.callbacks_.user, input.context_, static_cast<std::int32_t>(offset),
                          origin, &position);
    return position;
}
