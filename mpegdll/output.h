// The audio output of one playback run through libout123: the default audio device or a WAV
// file. Opened on the caller's thread so that a failure is reported at once, then used and
// closed by the player's thread.
#pragma once

#include <cstddef>
#include <out123.h>
#include <string>

class Output {
public:
    Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    bool Valid() const { return handle_ != nullptr; }
    // device is MPEG_OUTPUT_DEFAULT or MPEG_OUTPUT_WAV (into fileName); 0 or MPEG_ERR_OUTPUT.
    int Start(int device, const std::string& fileName, long rate, int channels);
    // Blocks while the device's buffer is full; false when the device failed.
    bool Write(const unsigned char* data, std::size_t bytes);
    void Pause();
    void Continue();
    // Lets the buffered sound play out (Finish) or drops it (Abort), then closes the output.
    void Finish();
    void Abort();

private:
    out123_handle* handle_;
};
