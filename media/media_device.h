// SPDX-License-Identifier: GPL-3.0-or-later
// The media devices as the program sees them: the player component the main window owns, the
// command-string call, and the codes both report (modes, time formats, notices, errors).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum TMPDeviceTypes : std::uint8_t {
    dtAutoSelect, // chosen by the file name's extension
    dtAVIVideo,
    dtCDAudio,
    dtSequencer,
    dtWaveAudio,
};

enum TMPModes : std::uint8_t {
    mpNotReady = 0,
    mpStopped = 1,
    mpPlaying = 2,
    mpRecording = 3,
    mpSeeking = 4,
    mpPaused = 5,
    mpOpen = 6, // door open
};

// How positions and lengths are packed into 32 bits (helpers in media_time.h).
enum TMPTimeFormats : std::uint8_t {
    tfMilliseconds = 0,
    tfHMS = 1,    // hours, minutes, seconds in bytes 0, 1, 2
    tfMSF = 2,    // minutes, seconds, frames (1/75 s) in bytes 0, 1, 2
    tfFrames = 3, // video frames
    tfTMSF = 10,  // track, minutes, seconds, frames in bytes 0..3; lengths in the MSF layout
};

// The outcome of a play's completion notice.
enum TMPNotifyValues : std::uint8_t { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

// Result of every media command: 0 success, otherwise one of these.
enum TMediaError : std::uint32_t {
    meOk = 0,
    meUnknownCommand = 256,
    meMissingDevice,
    meMissingParameter,
    meBadParameter,
    meUnknownDevice,
    meNotOpen,
    meAliasInUse,
    meNoDevice,
    meBadImage,
    meNoDisc,
    meOutOfRange,
    meBadTimeFormat,
    meUnsupported,
    meHardware,
    meDataTrack,
    meNoOutput,
    meFileNotFound,   // no file at the path
    meFileUnreadable, // a folder, a pipe, or a file that cannot be read
    meUnknownFormat,  // damaged, or not a format the device type plays
    meNoDecoder,      // a format no installed decoder plays
    meOpenTimedOut,   // the file did not reach its first sound or picture in time
};

std::string_view MediaErrorText(TMediaError error);

// What the player component raises where a failure must end the caller's handler.
class EMediaError : public std::runtime_error {
public:
    explicit EMediaError(TMediaError code)
        : std::runtime_error(std::string(MediaErrorText(code))), Code(code) {}
    TMediaError Code;
};

class MediaDevice;
class MediaDriver;
enum class MediaStatusItem : std::uint8_t;

// The media system: the registered device drivers, and the devices opened by command strings,
// by alias. One per program; the player components open their devices through it too.
class MediaSystem {
public:
    MediaSystem();
    ~MediaSystem();
    MediaSystem(const MediaSystem&) = delete;
    MediaSystem& operator=(const MediaSystem&) = delete;

    // The driver of one device type ("cdaudio", "waveaudio", ...); files whose extension (lower
    // case, without the dot) is listed open with it when no type is named.
    void AddDriver(std::string type, std::shared_ptr<MediaDriver> driver,
                   std::vector<std::string> extensions = {});

    // Opens a device of the type (lower case), or when the type is empty, of the type the file
    // name's extension selects.
    TMediaError OpenDevice(std::string_view type, const std::string& fileName,
                           std::unique_ptr<MediaDevice>& device);

    // The command-string call: runs one command such as "open cdaudio" or "status cdaudio
    // number of tracks"; returnText, when given, receives the command's answer ("" for none).
    // A command on a device type that no command string opened runs on a device opened for it
    // alone and closed again.
    TMediaError SendString(std::string_view command, std::string* returnText = nullptr);

private:
    struct Driver {
        std::shared_ptr<MediaDriver> Open;
        std::vector<std::string> Extensions;
    };
    std::map<std::string, Driver, std::less<>> drivers_;
    std::map<std::string, std::unique_ptr<MediaDevice>, std::less<>> aliases_;
};

// The media player component: one device at a time, chosen by device type and file name, with
// the play range (start and end positions) remembered for the next play and the outcome of the
// last play's completion notice. Failed commands leave their code in Error(); only Open raises.
class TMediaPlayer {
public:
    explicit TMediaPlayer(MediaSystem& system);
    ~TMediaPlayer();
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    TMPDeviceTypes DeviceType = dtAutoSelect;
    std::string FileName;   // the file to open; empty for a device without files (CD audio)
    bool Shareable = false; // every device here may be opened by several users at once
    bool AutoRewind = true; // a play without positions on a device at its end starts over

    // Closes the device if open, then opens DeviceType with FileName; raises EMediaError.
    void Open();
    void Close();
    bool IsOpen() const { return device_ != nullptr; }

    // The play range in the current time format, for the next Play alone. A start begins a new
    // range: an end set before it, and not played, is dropped with it. Close drops the range.
    void SetStartPos(std::uint32_t position) {
        from_ = position;
        to_.reset();
    }
    void SetEndPos(std::uint32_t position) { to_ = position; }

    // Returns at once; the device stops by itself at the end position.
    void Play();
    void Stop();
    void Pause();
    // Continues a pause; a device that cannot resume plays on from its position instead.
    void Resume();
    void Eject();

    TMPTimeFormats TimeFormat();
    void SetTimeFormat(TMPTimeFormats format);

    // Device state; mpNotReady and zeros while no device is open.
    TMPModes Mode();
    std::uint32_t Position();
    std::uint32_t Length();               // of the whole medium
    std::uint32_t Start();                // position of the medium's start
    std::uint32_t Tracks();               // 0 without a disc
    std::uint32_t TrackLength(int track); // MSF layout while the format is TMSF
    std::uint32_t TrackPosition(int track);

    TMPNotifyValues NotifyValue();
    TMediaError Error() const { return error_; }
    std::string_view ErrorMessage() const { return MediaErrorText(error_); }

private:
    std::uint32_t Status(MediaStatusItem item, int track = 0);
    void Run(TMediaError (MediaDevice::*command)());
    void SettleNotice();
    void EndNotice(TMPNotifyValues value);

    MediaSystem& system_;
    std::unique_ptr<MediaDevice> device_;
    std::optional<std::uint32_t> from_, to_;
    bool noticePending_ = false; // a play's completion notice is still to come
    TMPNotifyValues notice_ = nvSuccessful;
    TMediaError error_ = meOk;
};

// The program's media system with every device driver of this machine.
MediaSystem& SystemMedia();
// Makes "cdaudio" play a CUE/BIN disc image (the BIN beside the CUE, with the same name)
// instead of the CD drive; an empty path goes back to the drive. Returns why the image cannot
// be played, empty when it can.
std::string SetCdImage(const std::string& cuePath);
