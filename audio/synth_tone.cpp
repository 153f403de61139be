// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/alsa_errors.h"
#include "audio/tone_service.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned SampleRate = 48000;
constexpr std::int16_t Amplitude = 8000; // about a quarter of full scale
// Room for a whole step of a pattern, so that writing a tone never waits for the sound server,
// which may take new samples only every few hundred milliseconds.
constexpr unsigned BufferUs = 1000000;
// A tone of a sequence returns while this much of it is still to be played: time enough for the
// next tone's first samples to follow it without a gap. The sequence itself ends when all of it
// has been played.
constexpr auto Lead = std::chrono::milliseconds(50);
// A device that takes no samples for this long is given up.
constexpr int StallMs = 5000;
constexpr std::size_t ChunkFrames = SampleRate / 100; // 10 ms

// Frequency 0 is silence. The square wave starts high at the tone's first sample.
std::int16_t Sample(std::uint16_t frequency, std::uint64_t frame) {
    if (frequency == 0)
        return 0;
    const bool high = (2 * frame * frequency / SampleRate) % 2 == 0; // two half-periods a cycle
    return high ? Amplitude : -Amplitude;
}

// The tones of one sequence are written one after another to one open device, rests as
// silence, so that each lasts exactly its length on the sink. The device opens with the first
// tone that sounds and closes when the sequence ends, once everything written has been played.
// When a tone is over is reckoned from the moment the device started and the samples written
// since: the delay a sound server reports may lag behind by a tenth of a second.
class SynthTone final : public ToneService {
public:
    explicit SynthTone(std::string device) : device_(std::move(device)) {}
    ~SynthTone() override { Close(); }
    SynthTone(const SynthTone&) = delete;
    SynthTone& operator=(const SynthTone&) = delete;

    void BeginTones() override { ++sequences_; }

    void EndTones() override {
        if (sequences_ > 0 && --sequences_ == 0) {
            if (pcm_)
                std::this_thread::sleep_until(PlayedUntil());
            Close();
            openTried_ = false;
        }
    }

    // Without a device the tone is silent but still lasts its length.
    void Tone(std::uint16_t frequency, std::int32_t duration) override {
        if (duration <= 0)
            return;
        const auto end = Clock::now() + std::chrono::milliseconds(duration);
        const bool sounding = frequency >= 20 && frequency <= 5000;
        BeginTones();
        if (sounding && !pcm_ && !openTried_)
            Open();
        const bool played =
            pcm_ && Write(sounding ? frequency : 0, std::uint64_t(duration)) && Start();
        if (played)
            std::this_thread::sleep_until(PlayedUntil() - Lead);
        else
            Close(); // a device that failed stays closed until the sequence ends
        EndTones();
        if (!played)
            std::this_thread::sleep_until(end);
    }

private:
    // The device starts only when told, so that the moment it starts is known.
    void Open() {
        openTried_ = true;
        RouteAlsaErrorsToDebugOutput();
        if (snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return;
        }
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        snd_pcm_uframes_t never = 0;
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               SampleRate, 1, BufferUs) < 0 ||
            snd_pcm_sw_params_current(pcm_, sw) < 0 ||
            snd_pcm_sw_params_get_boundary(sw, &never) < 0 ||
            snd_pcm_sw_params_set_start_threshold(pcm_, sw, never) < 0 ||
            snd_pcm_sw_params(pcm_, sw) < 0)
            Close();
        playing_ = false;
        framesWritten_ = 0;
    }

    void Close() {
        if (pcm_) {
            snd_pcm_drop(pcm_);
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
    }

    // Starts a device that is not playing (yet, or again after an underrun); false when it
    // cannot start.
    bool Start() {
        if (snd_pcm_state(pcm_) != SND_PCM_STATE_PREPARED)
            return true;
        if (snd_pcm_start(pcm_) < 0)
            return false;
        if (!playing_)
            started_ = Clock::now();
        playing_ = true;
        return true;
    }

    Clock::time_point PlayedUntil() const {
        return started_ + std::chrono::microseconds(framesWritten_ * 1000000 / SampleRate);
    }

    // Writes `duration` milliseconds of the tone; false when the device fails or stalls.
    bool Write(std::uint16_t frequency, std::uint64_t duration) {
        const std::uint64_t frames = duration * SampleRate / 1000;
        for (std::uint64_t done = 0; done < frames;) {
            const auto count = std::size_t(std::min<std::uint64_t>(ChunkFrames, frames - done));
            for (std::size_t i = 0; i < count; ++i)
                chunk_[i] = Sample(frequency, done + i);
            for (std::size_t written = 0; written < count;) {
                snd_pcm_sframes_t n =
                    snd_pcm_writei(pcm_, chunk_.data() + written, count - written);
                if (n == -EAGAIN) {
                    if (!Start() || snd_pcm_wait(pcm_, StallMs) == 0)
                        return false;
                    continue;
                }
                // After an underrun the device is started again by the next Start(). A sound
                // server may report one where nothing was heard, so the sequence's reckoning
                // goes on from its first start.
                if (n < 0)
                    n = snd_pcm_recover(pcm_, int(n), 1);
                if (n < 0)
                    return false;
                written += std::size_t(n);
                framesWritten_ += std::uint64_t(n);
            }
            done += count;
        }
        return true;
    }

    std::string device_;
    snd_pcm_t* pcm_ = nullptr;
    int sequences_ = 0;               // BeginTones calls not yet ended
    bool openTried_ = false;          // within this sequence
    bool playing_ = false;            // the device has started since it opened
    Clock::time_point started_;       // when it did
    std::uint64_t framesWritten_ = 0; // since it opened
    std::array<std::int16_t, ChunkFrames> chunk_{};
};

} // namespace

std::unique_ptr<ToneService> OpenSynthTone(const std::string& device) {
    return std::make_unique<SynthTone>(device);
}
