// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds single tones for the speaker alerts. Each tone blocks the caller for its whole length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ToneService {
public:
    virtual ~ToneService() = default;
    // Sounds `frequency` Hz for `duration` milliseconds and returns when it is over. A frequency
    // outside 20..5000 Hz is a silent rest of the same length; a duration of 0 or less is nothing.
    virtual void Tone(std::uint16_t frequency, std::int32_t duration) = 0;

    // The tones between these two calls (they may nest) follow one another as one sequence, so
    // a service that needs a device keeps it open from the first to the last.
    virtual void BeginTones() {}
    virtual void EndTones() {}
};

// Holds a sequence of tones open for its lifetime; a null service is allowed and does nothing.
class ToneSequence {
public:
    explicit ToneSequence(ToneService* tone) : tone_(tone) {
        if (tone_)
            tone_->BeginTones();
    }
    ~ToneSequence() {
        if (tone_)
            tone_->EndTones();
    }
    ToneSequence(const ToneSequence&) = delete;
    ToneSequence& operator=(const ToneSequence&) = delete;

private:
    ToneService* tone_;
};

// The PC speaker's input device (EV_SND, SND_TONE), found through the sysfs input class and
// opened for writing from the device folder; null when there is none the program may write.
std::unique_ptr<ToneService> OpenPcSpeakerTone(const std::string& sysInputDir = "/sys/class/input",
                                               const std::string& devInputDir = "/dev/input");

// A square wave synthesised to the ALSA PCM `device`, which a sequence of tones keeps open; a
// tone returns when it has been played. When the device cannot be opened, or stops taking
// samples, the tone is silent but still lasts its length.
std::unique_ptr<ToneService> OpenSynthTone(const std::string& device = "default");
