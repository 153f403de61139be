// SPDX-License-Identifier: GPL-3.0-or-later
// The library's one player: the open stream, where it plays to, and the thread that plays it.
// The entries change the shared state under the lock and return; the thread decodes and writes
// the sound and reports the end. Input and output belong to the thread while it runs, and to the
// caller once it has been joined, which happens only after it was told to stop or has ended, so
// a join waits at most for one frame to reach the device or for the device's short buffer.
#pragma once

#include "mpegdll/input.h"
#include "mpegdll/output.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>

class Player {
public:
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() { Close(); }

    bool Valid() const { return output_.Valid(); }

    // Each returns 0 or an MPEG_ERR_* code.
    int OpenFile(const char* fileName);
    int OpenStream(const StreamCallbacks& callbacks);
    int Play(std::int32_t startMs, std::int32_t endMs, MpegBool* ended);
    int Pause(bool resume);
    int Stop();
    int Restart();
    int Close();
    int SetPriority(std::int32_t priority);
    int SetOutputDevice(std::int32_t device, const char* fileName);
    int Seek(std::int32_t positionMs);
    int ResetMode();

    std::int32_t Mode() const;
    std::int32_t PositionMs() const;
    std::int32_t LengthMs() const;
    std::int32_t Frequency() const { return rate_; }
    std::int32_t Bitrate() const { return bitrate_; }
    std::int32_t Layer() const { return layer_; }

private:
    enum class Command { Play, Pause, Stop };

    int Opened(int error);
    int Start(std::optional<std::int64_t> from);
    void Halt();
    void Run();
    bool WaitWhilePaused();
    void Finish(bool reachedEnd);
    std::int64_t ToSamples(std::int32_t ms) const;
    void Reached(std::int64_t sample); // where a seek landed; under mutex_

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;

    // Shared with the thread, under mutex_.
    Command command_ = Command::Stop;
    std::int32_t mode_ = MPEG_MODE_NONE;
    std::int64_t played_ = 0;            // samples per channel from the start of the stream
    std::int64_t length_ = 0;            // samples per channel, never below played_
    bool lengthCounted_ = false;         // else an estimate, refined while the stream is read
    std::optional<std::int64_t> seekTo_; // a seek the thread has yet to make
    MpegBool* ended_ = nullptr;          // the caller's flag, set when the end is reached
    bool rewind_ = false;                // stopped or ended: back to the start before playing

    std::atomic<std::int32_t> priority_ = 0;
    std::atomic<pid_t> threadId_ = 0; // 0 while no thread runs
    std::atomic<std::int32_t> bitrate_ = 0;

    // The caller's alone.
    Input input_;
    Output output_;
    std::int64_t startSample_ = 0; // from the last Play, for Restart
    std::int64_t endSample_ = 0;   // 0: the end of the stream
    std::int32_t device_ = MPEG_OUTPUT_DEFAULT;
    std::string outFile_;
    std::int32_t rate_ = 0;
    std::int32_t layer_ = 0;
};
