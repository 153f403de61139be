// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpegdll/player.h"

#include "mpegdll/thread_priority.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// The caller polls its flag from another thread.
void SetFlag(MpegBool* flag, MpegBool value) {
    // A null flag is allowed: the caller then gets no signal and learns of the end from the mode
    // alone.
    if (flag != nullptr) {
        std::atomic_ref<MpegBool>(*flag).store(value, std::memory_order_release);
    }
}

// Saturates instead of wrapping: anything beyond 2147483647 ms, about 24.8 days, is reported as
// that limit.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// Closing first joins the thread, so the input is free to reopen. The old stream is gone even when
// the new one fails, and the mode then stays MPEG_MODE_NONE.
int Player::OpenFile(const char* fileName) {
    Close();
    return Opened(input_.OpenFile(fileName));
}

int Player::OpenStream(const StreamCallbacks& callbacks) {
    Close();
    return Opened(input_.OpenStream(callbacks));
}

int Player::Opened(int error) {
    if (error != 0) {
        return error;
    }
    rate_ = static_cast<std::int32_t>(input_.Rate());
    layer_ = input_.Layer();
    bitrate_ = input_.Bitrate();
    startSample_ = 0;
    endSample_ = 0;
    // The fields above need no lock because Close has already joined the thread; the mode and
    // length below are shared state.
    std::lock_guard lock(mutex_);
    mode_ = MPEG_MODE_OPEN;
    length_ = input_.Length();
    lengthCounted_ = input_.Seekable();
    return 0;
}

// With startMs 0 the stream plays on from where it stands, for instance after a Seek, unless
// rewind_ says that a stop or an end left it somewhere arbitrary. Negative times count as 0.
int Player::Play(std::int32_t startMs, std::int32_t endMs, MpegBool* ended) {
    bool rewind = false;
    {
        std::lock_guard lock(mutex_);
        if (mode_ != MPEG_MODE_OPEN && mode_ != MPEG_MODE_ENDED) {
            return MPEG_ERR_MODE;
        }
        rewind = rewind_;
        ended_ = ended;
    }
    // A thread that was stopped or has ended may still be unjoined and using the input and output,
    // so it must be gone before Start touches them.
    Halt();
    startSample_ = ToSamples(std::max(startMs, 0));
    endSample_ = ToSamples(std::max(endMs, 0));
    std::optional<std::int64_t> from;
    if (startSample_ > 0 || rewind) {
        from = startSample_;
    }
    return Start(from);
}

int Player::Restart() {
    {
        std::lock_guard lock(mutex_);
        if (mode_ == MPEG_MODE_NONE) {
            return MPEG_ERR_MODE;
        }
    }
    Halt();
    // Passing a value, even 0, forces a move. After a Seek followed by Play(0, ...) this therefore
    // returns to the beginning, not to the sought place.
    return Start(startSample_);
}

// Moves the stream to `from` (0: its start) unless it is to play from where it stands, opens the
// output and sets the thread going.
int Player::Start(std::optional<std::int64_t> from) {
    if (from) {
        std::int64_t landed = 0;
        // The start goes through Rewind because that also works on a stream that can only restart;
        // any other offset needs a real seek.
        if (*from == 0) {
            if (const int error = input_.Rewind(); error != 0) {
                return error;
            }
        } else if (landed = input_.SeekSample(*from); landed < 0) {
            return MPEG_ERR_NONSEEKABLE;
        }
        std::lock_guard lock(mutex_);
        Reached(landed);
        // Cleared only once the move has succeeded, so a failed one is still owed at the next
        // Play.
        rewind_ = false;
    }
    if (const int error = output_.Start(device_, outFile_, rate_, input_.Channels()); error != 0) {
        return error;
    }
    {
        std::lock_guard lock(mutex_);
        // Halt left the command at Stop, so it must be Play before the thread exists, or the
        // thread would quit at its first check.
        command_ = Command::Play;
        mode_ = MPEG_MODE_PLAYING;
        seekTo_.reset();
        SetFlag(ended_, 0);
    }
    try {
        thread_ = std::thread(&Player::Run, this);
    } catch (const std::system_error&) {
        // With no thread to run Finish, the output opened above has to be closed here.
        output_.Abort();
        std::lock_guard lock(mutex_);
        mode_ = MPEG_MODE_OPEN;
        return MPEG_ERR_INTERNAL;
    }
    return 0;
}

// Tells a playing thread to stop and waits for the thread to be gone.
void Player::Halt() {
    {
        std::lock_guard lock(mutex_);
        // Set in every mode, so that a thread already past its loop but still draining sees it
        // too.
        command_ = Command::Stop;
        if (mode_ == MPEG_MODE_PLAYING) {
            mode_ = MPEG_MODE_OPEN;
            rewind_ = true;
        }
    }
    wake_.notify_all();
    // Joined outside the lock, since the thread takes mutex_ on its way out and would otherwise
    // deadlock. A thread that ended by itself is still joinable.
    if (thread_.joinable()) {
        thread_.join();
    }
}

int Player::Pause(bool resume) {
    {
        std::lock_guard lock(mutex_);
        if (mode_ != MPEG_MODE_PLAYING) {
            return MPEG_ERR_MODE;
        }
        // Only the request is recorded; the thread pauses or continues the device itself in
        // WaitWhilePaused, because the output is its own while it runs.
        command_ = resume ? Command::Play : Command::Pause;
    }
    wake_.notify_all();
    return 0;
}

// Returns without waiting: the thread notices at its next frame, and the next call that needs the
// input or the output waits for it.
int Player::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (mode_ != MPEG_MODE_PLAYING) {
            return MPEG_ERR_MODE;
        }
        command_ = Command::Stop;
        mode_ = MPEG_MODE_OPEN;
        played_ = 0;
        seekTo_.reset();
        // The decoder is left in mid-stream, so the next Play has to go back first.
        rewind_ = true;
    }
    wake_.notify_all();
    return 0;
}

int Player::Close() {
    Halt();
    input_.Close();
    rate_ = 0;
    layer_ = 0;
    bitrate_ = 0;
    std::lock_guard lock(mutex_);
    mode_ = MPEG_MODE_NONE;
    played_ = 0;
    length_ = 0;
    lengthCounted_ = false;
    // From here on the caller's flag is no longer written, so its memory may go away after Close.
    ended_ = nullptr;
    rewind_ = false;
    return 0;
}

int Player::SetPriority(std::int32_t priority) {
    std::lock_guard lock(mutex_);
    priority_ = priority;
    // Run publishes its id and reads priority_ under this same lock, so a change is either picked
    // up at the thread's start or applied here. Finish zeroes the id before the thread exits.
    if (threadId_ != 0) {
        ApplyThreadPriority(threadId_, priority);
    }
    return 0;
}

int Player::SetOutputDevice(std::int32_t device, const char* fileName) {
    const std::string name = fileName != nullptr ? fileName : "";
    // A refused call keeps the earlier choice. The output of a running playback is not touched, as
    // only Start reads these two fields.
    if (device != MPEG_OUTPUT_DEFAULT && (device != MPEG_OUTPUT_WAV || name.empty())) {
        return MPEG_ERR_OUTPUT;
    }
    device_ = device;
    outFile_ = name;
    return 0;
}

int Player::Seek(std::int32_t positionMs) {
    std::int64_t target = 0;
    {
        std::lock_guard lock(mutex_);
        if (mode_ == MPEG_MODE_NONE) {
            return MPEG_ERR_MODE;
        }
        if (!input_.Seekable()) {
            return MPEG_ERR_NONSEEKABLE;
        }
        target = std::clamp<std::int64_t>(ToSamples(positionMs), 0, length_);
        // The thread owns the input while playing, so the target is left for its next frame. The
        // position shows the target at once, and a second seek before that frame replaces the
        // first.
        if (mode_ == MPEG_MODE_PLAYING) {
            seekTo_ = target;
            played_ = target;
            return 0;
        }
    }
    Halt();
    const std::int64_t landed = input_.SeekSample(target);
    if (landed < 0) {
        return MPEG_ERR_INPUT;
    }
    std::lock_guard lock(mutex_);
    Reached(landed);
    // Lets a following Play with start 0 begin at the place just sought; an ended stream becomes
    // open again as well.
    rewind_ = false;
    mode_ = MPEG_MODE_OPEN;
    return 0;
}

int Player::ResetMode() {
    std::lock_guard lock(mutex_);
    if (mode_ == MPEG_MODE_ENDED) {
        // rewind_ stays set from the end of playback, which is what makes the next Play begin at
        // the start.
        mode_ = MPEG_MODE_OPEN;
    }
    return 0;
}

std::int32_t Player::Mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

std::int32_t Player::PositionMs() const {
    std::lock_guard lock(mutex_);
    // For example, 66150 samples at 44100 Hz give 1500 ms. The test also avoids dividing by the
    // zero rate of a closed player.
    return rate_ > 0 ? ToInt32(played_ * 1000 / rate_) : 0;
}

std::int32_t Player::LengthMs() const {
    std::lock_guard lock(mutex_);
    return rate_ > 0 ? ToInt32(length_ * 1000 / rate_) : 0;
}

// libmpg123 may land a seek past the length it counted, in a stream with frames of several kinds.
void Player::Reached(std::int64_t sample) {
    played_ = sample;
    length_ = std::max(length_, sample);
}

std::int64_t Player::ToSamples(std::int32_t ms) const {
    // Widened before multiplying: 60000 ms at 44100 Hz is 2646000000 before the division, too much
    // for 32 bits. Fractions of a sample are dropped.
    return std::int64_t{ms} * rate_ / 1000;
}

void Player::Run() {
    bool estimated = false;
    {
        std::lock_guard lock(mutex_);
        threadId_ = gettid();
        ApplyThreadPriority(threadId_, priority_);
        estimated = !lengthCounted_;
    }
    const std::size_t sampleBytes = 2 * static_cast<std::size_t>(input_.Channels());
    bool reachedEnd = false;
    while (!reachedEnd && WaitWhilePaused()) {
        std::optional<std::int64_t> seek;
        std::int64_t position = 0;
        {
            std::lock_guard lock(mutex_);
            // Taking the request empties it, so a seek found in seekTo_ further down must have
            // arrived during this frame.
            seek = std::exchange(seekTo_, std::nullopt);
            position = played_;
        }
        if (const std::int64_t landed = seek ? input_.SeekSample(*seek) : -1; landed >= 0) {
            output_.Discard();
            position = landed;
            std::lock_guard lock(mutex_);
            Reached(landed);
        }
        const unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        if (!input_.NextFrame(audio, bytes)) {
            reachedEnd = true;
            // The whole stream has been read: its length is known now. The frames counted at
            // open give it too, unless the stream changes its rate on the way.
            std::lock_guard lock(mutex_);
            length_ = played_;
            lengthCounted_ = true;
            break;
        }
        bitrate_ = input_.Bitrate();
        const std::int64_t estimate = estimated ? input_.Length() : 0;
        std::int64_t samples = static_cast<std::int64_t>(bytes / sampleBytes);
        // Cuts the last frame at the end position: with the end at 44100, position 43776 and 1152
        // samples, 324 are written. After a seek beyond the end the count is 0 and playback just
        // finishes.
        if (endSample_ > 0 && position + samples >= endSample_) {
            samples = std::max<std::int64_t>(endSample_ - position, 0);
            reachedEnd = true;
        }
        const auto length = static_cast<std::size_t>(samples) * sampleBytes;
        // Called without the lock because it can block on a full device, and the entries must
        // still return at once.
        if (length > 0 && !output_.Write(audio, length)) {
            reachedEnd = true; // a device that fails ends the playback
        }
        std::lock_guard lock(mutex_);
        if (command_ == Command::Stop) {
            break;
        }
        // A seek made meanwhile has already set played_ to its target; adding samples from the old
        // place would shift it.
        if (!seekTo_) {
            played_ += samples;
        }
        length_ = std::max(estimated ? estimate : length_, played_);
    }
    Finish(reachedEnd);
}

// False when the thread is to stop.
bool Player::WaitWhilePaused() {
    std::unique_lock lock(mutex_);
    if (command_ == Command::Pause) {
        lock.unlock();
        output_.Pause();
        lock.lock();
        // The command is tested before sleeping, so a change made while the lock was released for
        // the device call is not missed.
        wake_.wait(lock, [this] { return command_ != Command::Pause; });
        if (command_ == Command::Play) {
            lock.unlock();
            output_.Continue();
            lock.lock();
        }
    }
    return command_ != Command::Stop;
}

void Player::Finish(bool reachedEnd) {
    bool stopped = false;
    {
        std::lock_guard lock(mutex_);
        // Read once and released, because draining the device takes time and must not hold up the
        // entries.
        stopped = command_ == Command::Stop;
    }
    if (reachedEnd && !stopped) {
        output_.Finish();
    } else {
        output_.Abort();
    }
    std::lock_guard lock(mutex_);
    threadId_ = 0;
    // Checked again since a Stop may arrive during the drain; it then keeps its open mode and the
    // flag stays 0. Otherwise the end is reported only after the sound has played out.
    if (command_ != Command::Stop) {
        mode_ = MPEG_MODE_ENDED;
        rewind_ = true;
        SetFlag(ended_, 1);
    }
}
