// SPDX-License-Identifier: GPL-3.0-or-later
// Plays wave files in the background for the alerts.
#pragma once

#include <memory>
#include <string>

class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Starts `fileName` and returns at once. While a sound is still playing the request is
    // dropped and the playing sound goes on. A file that cannot be played gives the default chime.
    virtual void PlayNoStop(const std::string& fileName) = 0;
    virtual bool IsPlaying() const = 0;
    // Silences the sound playing, if any, at once.
    virtual void Stop() = 0;
};

// Playback over GStreamer, loaded at the first sound; where GStreamer cannot start, sounds are
// dropped silently. `audioSink` is a pipeline description of the output (as for a bin in a
// launch line); empty means the desktop's default audio output.
std::unique_ptr<WavePlayer> OpenWavePlayer(const std::string& audioSink = {});
