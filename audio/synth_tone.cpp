#include "audio/tone_service.h"

#include <alsa/asoundlib.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr unsigned SampleRate = 48000;
constexpr std::int16_t Amplitude = 8000; // about a quarter of full scale
constexpr unsigned LatencyUs = 100000;

std::vector<std::int16_t> SquareWave(std::uint16_t frequency, std::int32_t duration) {
    std::vector<std::int16_t> samples(std::size_t(duration) * SampleRate / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool high = (2 * i * frequency / SampleRate) % 2 == 0; // two half-periods a cycle
        samples[i] = high ? Amplitude : -Amplitude;
    }
    return samples;
}

class SynthTone final : public ToneService {
public:
    explicit SynthTone(std::string device) : device_(std::move(device)) {}

    // Whatever happens on the way, the call lasts at least the tone's length.
    void Tone(std::uint16_t frequency, std::int32_t duration) override {
        if (duration <= 0)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(duration);
        if (frequency >= 20 && frequency <= 5000)
            Play(SquareWave(frequency, duration));
        std::this_thread::sleep_until(end);
    }

private:
    void Play(const std::vector<std::int16_t>& samples) {
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0)
            return;
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               SampleRate, 1, LatencyUs) == 0) {
            std::size_t done = 0;
            while (done < samples.size()) {
                snd_pcm_sframes_t n =
                    snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
                if (n < 0)
                    n = snd_pcm_recover(pcm, int(n), 1);
                if (n < 0)
                    break;
                done += std::size_t(n);
            }
            snd_pcm_drain(pcm);
        }
        snd_pcm_close(pcm);
    }

    std::string device_;
};

} // namespace

std::unique_ptr<ToneService> OpenSynthTone(const std::string& device) {
    return std::make_unique<SynthTone>(device);
}
