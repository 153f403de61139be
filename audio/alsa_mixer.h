// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA mixer through the simple mixer API. An ALSA mixer that opens is one device with one
// destination: "Volume Control", whose master line is the "Master" element, or "Playback" without
// a master line when the mixer has no such element. Its source lines are the other playback
// elements in the mixer's order. Change events are read from the mixer's poll
// descriptors on the Qt event loop of the thread that creates the object, which must have one.
#pragma once

#include "audio/mixer.h"

#include <memory>
#include <string>

class AlsaMixer final : public Mixer {
public:
    // `device` is an ALSA control name; "default" is the desktop's mixer.
    explicit AlsaMixer(const char* device = "default");
    ~AlsaMixer() override;
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    int DeviceCount() const override;
    int DestinationCount() const override;
    std::string DestinationName(int destination) const override;
    int LineCount(int destination) const override;
    std::string LineName(int destination, int line) const override;
    std::string LineShortName(int destination, int line) const override;
    TMixerLevels ReadLevels(int destination, int line) override;
    void WriteLevels(int destination, int line, int left, int right, int mute) override;
    void SetChangeHandler(std::function<void()> handler) override;
    // Lines are taken to be in the same order as before: they are those of the same device.
    void Reconnect() override;

private:
    struct State;
    std::string device_;
    std::unique_ptr<State> state_;
};

// An element's raw volume in min..max and a level in 0..65535, both ways, rounded to the nearest
// step; values outside their range are clamped. The ends map onto each other exactly.
int RawToLevel(long raw, long min, long max);
long LevelToRaw(int level, long min, long max);

// A simple element's name as a line name: "PCM", or "PCM 1" for the element with index 1; cut to
// `limit` bytes without splitting a UTF-8 character.
std::string MixerLineName(const std::string& element, unsigned index, std::size_t limit);
