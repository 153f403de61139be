// SPDX-License-Identifier: GPL-3.0-or-later
// The system's audio mixer as the clock uses it: the mixer devices, each device's destinations
// with their own master line and their source lines, the levels and mute state of a line, and an
// event raised whenever any control of the mixer changes.
#pragma once

#include <functional>
#include <string>

// Levels run from 0 to 65535.
struct TMixerLevels {
    int Left;  // -1 when the line has no volume control
    int Right; // -1 for a single-channel line or one without a volume control
    int Mute;  // 1 muted, 0 not muted, -1 when the line has no mute switch

    bool operator==(const TMixerLevels&) const = default;
};

// The line index that names a destination's own master line.
inline constexpr int MixerMasterLine = -1;

// All calls accept any index: an unknown destination or line has empty names, zero lines, reads
// as {-1, -1, -1} and ignores writes.
class Mixer {
public:
    virtual ~Mixer() = default;

    // 0 when the system has no mixer device; the calls below address device 0.
    virtual int DeviceCount() const = 0;
    virtual int DestinationCount() const = 0;
    virtual std::string DestinationName(int destination) const = 0; // at most 64 characters
    // Source lines of a destination, not counting its master line.
    virtual int LineCount(int destination) const = 0;
    virtual std::string LineName(int destination, int line) const = 0;      // at most 64 characters
    virtual std::string LineShortName(int destination, int line) const = 0; // at most 10 characters

    virtual TMixerLevels ReadLevels(int destination, int line) = 0;
    // Levels are clamped to 0..65535; a single-channel line takes `left`. A mute of -1 leaves the
    // mute state as it is.
    virtual void WriteLevels(int destination, int line, int left, int right, int mute) = 0;

    // Called on the user-interface thread after any control of the mixer changed, including
    // through WriteLevels; never from inside a call of this interface.
    virtual void SetChangeHandler(std::function<void()> handler) = 0;

    // A mixer that was lost while the program ran (its sound server ended) is opened again when
    // it can be, and raises the change event then. Called now and then; does nothing otherwise.
    virtual void Reconnect() {}
};
