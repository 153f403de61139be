// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output of one playback run through libout123: the default audio device or a WAV
// file. Opened on the caller's thread so that a failure is reported at once, then used and
// closed by the player's thread.
#pragma once

#include <cstddef>
#include <out123.h>
#include <string>
#include <vector>

class Output {
public:
    Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    bool Valid() const { return handle_ != nullptr; }
    // device is MPEG_OUTPUT_DEFAULT or MPEG_OUTPUT_WAV (into fileName); 0 or MPEG_ERR_OUTPUT.
    int Start(int device, const std::string& fileName, long rate, int channels);
    // Takes the sound of one frame. It reaches the device in pieces of a tenth of a second, each
    // one wake-up of the sound server instead of four. Blocks while the device's buffer is full;
    // false when the device failed.
    bool Write(const unsigned char* data, std::size_t bytes);
    // Forgets the sound not yet handed to the device (after a seek it is from the old place).
    void Discard() { pending_.clear(); }
    void Pause();
    void Continue();
    // Lets the buffered sound play out (Finish) or drops it (Abort), then closes the output.
    void Finish();
    void Abort();

private:
    bool Flush();

    out123_handle* handle_;
    std::vector<unsigned char> pending_;
    std::size_t pieceBytes_ = 0;
};
