// SPDX-License-Identifier: GPL-3.0-or-later
// One MPEG audio stream decoded by libmpg123, read from a file or through the stream callbacks,
// always decoded to signed 16-bit samples at the rate and channel count of its first frame.
#pragma once

#include "mpegdll/mpegdll.h"

#include <cstddef>
#include <cstdint>
#include <mpg123.h>

struct StreamCallbacks {
    MpegStreamOpen open;
    MpegStreamClose close;
    MpegStreamRestart restart;
    MpegStreamRead read;
    MpegStreamSeek seek;
    MpegStreamGetSize getSize;
    void* user;
};

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() { Close(); }

    // Each returns 0 or an MPEG_ERR_* code and leaves the input closed on failure.
    int OpenFile(const char* fileName);
    int OpenStream(const StreamCallbacks& callbacks);
    void Close();

    bool Seekable() const { return seekable_; }
    long Rate() const { return rate_; }
    int Channels() const { return channels_; }
    int Layer() const { return layer_; }
    int Bitrate() const; // kbit/s of the last frame decoded
    // Samples per channel: exact for an input that can seek, whose frames are all counted when it
    // is opened; otherwise an estimate from the size and the frames read so far.
    std::int64_t Length();

    // The next frame's samples, valid until the next call; false at the end or on a read error.
    bool NextFrame(const unsigned char*& audio, std::size_t& bytes);
    // Moves to a sample offset and answers where it landed, or -1 (MPEG_ERR_NONSEEKABLE).
    std::int64_t SeekSample(std::int64_t sample);
    // Back to the first sample: a seek, or the restart callback on a stream that cannot seek.
    int Rewind();

private:
    int Begin();
    int Prepare();
    static mpg123_ssize_t ReadStream(void* self, void* buffer, std::size_t count);
    static off_t SeekStream(void* self, off_t offset, int origin);
    static off_t NoSeek(void*, off_t, int) { return -1; }

    mpg123_handle* handle_ = nullptr;
    bool fromStream_ = false;
    StreamCallbacks callbacks_{};
    void* context_ = nullptr; // the stream owner's value from its open callback
    int file_ = -1;           // the open file, when not a stream
    bool seekable_ = false;
    long rate_ = 0;
    int channels_ = 0;
    int layer_ = 0;
};
