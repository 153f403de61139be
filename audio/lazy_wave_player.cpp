// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wave_player.h"
#include "platform/gstreamer.h"

namespace {

// Opens the GStreamer player at the first sound. Where GStreamer cannot start, the alerts stay
// silent rather than stopping the clock.
class LazyWavePlayer final : public WavePlayer {
public:
    explicit LazyWavePlayer(std::string audioSink) : audioSink_(std::move(audioSink)) {}

    void PlayNoStop(const std::string& fileName) override {
        if (!opened_) {
            opened_ = true;
            if (const GStreamerModule* gstreamer = EnsureGStreamer())
                player_ = gstreamer->OpenWavePlayer(audioSink_);
        }
        if (player_)
            player_->PlayNoStop(fileName);
    }

    bool IsPlaying() const override { return player_ && player_->IsPlaying(); }

    void Stop() override {
        if (player_)
            player_->Stop();
    }

private:
    std::string audioSink_;
    bool opened_ = false;
    std::unique_ptr<WavePlayer> player_;
};

} // namespace

std::unique_ptr<WavePlayer> OpenWavePlayer(const std::string& audioSink) {
    return std::make_unique<LazyWavePlayer>(audioSink);
}
