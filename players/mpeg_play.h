// SPDX-License-Identifier: GPL-3.0-or-later
// MPEGPlay: `TMPEGPlayer` plays MPEG audio (MP3 and MP2 files, or a stream supplied through its
// events) by driving the decoder library "mpegdll.so", which it loads on request and binds by
// entry name. Every failure the library reports becomes a `TMPEGError` with a fixed text. The
// library plays on a thread of its own; this component runs on the user-interface thread.
#pragma once

#include "platform/ui_timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class TMPEGError : public std::runtime_error {
public:
    TMPEGError(const std::string& message, std::uint8_t code)
        : std::runtime_error(message), ErrorCode(code) {}
    std::uint8_t ErrorCode;
};

enum class TPlayPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };
enum class TOutputDevice { wavemapper, pcmfile };

class DynamicLibrary;
struct TMPEGEntries;

class TMPEGPlayer {
public:
    // Stream events: the stream's owner answers through the reference arguments. Read and seek
    // are called on the decoder library's thread while the stream plays.
    using TOpenStreamEvent =
        std::function<void(TMPEGPlayer& Sender, bool& Nonseekable, void*& Context)>;
    using TCloseStreamEvent = std::function<void(TMPEGPlayer& Sender, void* Context)>;
    using TRestartStreamEvent = std::function<void(TMPEGPlayer& Sender, void* Context, bool& res)>;
    using TGetStreamSizeEvent =
        std::function<void(TMPEGPlayer& Sender, void* Context, std::int32_t& res)>;
    using TSeekStreamEvent =
        std::function<void(TMPEGPlayer& Sender, void* Context, std::int32_t numbytes,
                           std::int32_t MoveMethod, std::int32_t& res)>;
    using TReadStreamEvent = std::function<void(
        TMPEGPlayer& Sender, void* Context, void* read_buffer, std::int32_t nNumberOfBytesToRead,
        std::int32_t& nNumberOfBytesRead, bool& res)>;
    using TPosUpdateEvent =
        std::function<void(TMPEGPlayer& Sender, std::int32_t Pos, std::int32_t Len)>;
    using TNotifyEvent = std::function<void(TMPEGPlayer& Sender)>;

    // makeTimer creates the position timer at each LoadDecoder.
    explicit TMPEGPlayer(UiTimerFactory makeTimer);
    TMPEGPlayer(const TMPEGPlayer&) = delete;
    TMPEGPlayer& operator=(const TMPEGPlayer&) = delete;
    // Closes an open stream, so that the library no longer calls back into this object, and
    // frees the timer; the library stays loaded.
    virtual ~TMPEGPlayer();

    void LoadDecoder();
    void UnloadDecoder();
    void Open();
    void Play();
    void SetPaused(bool Value);
    void Stop();
    void Restart();
    void Close();
    std::int32_t GetPlayerMode(); // 1 open, 2 ended, 3 playing (also while paused)
    std::int32_t GetCurrentPos(); // milliseconds
    std::int32_t GetLength();     // milliseconds
    virtual void TimerTick();     // the position timer's handler

    bool Seekable() const { return FSeekable; } // stored only
    void SetSeekable(bool Value) { FSeekable = Value; }
    bool FromStream() const { return FFromStream; }
    void SetFromStream(bool Value) { FFromStream = Value; }
    TPlayPriority PlayerPriority() const;
    void SetPlayerPriority(TPlayPriority Value);
    bool UseTimer() const { return FUseTimer; }
    void SetUseTimer(bool Value) { FUseTimer = Value; }
    std::int32_t TimerFreq() const { return FTimerFreq; }
    void SetTimerFreq(std::int32_t Value);
    bool AutoPlay() const { return FAutoPlay; }
    void SetAutoPlay(bool Value) { FAutoPlay = Value; }
    const std::string& StreamName() const { return FStreamName; }
    void SetStreamName(const std::string& Value);
    TOutputDevice OutputDevice() const;
    void SetOutputDevice(TOutputDevice Value);
    const std::string& OutFilename() const { return FOutFilename; }
    void SetOutFilename(const std::string& Value) { FOutFilename = Value; }
    const std::string& PathToDLL() const { return FPathToDLL; }
    void SetPathToDLL(const std::string& Value) { FPathToDLL = Value; }
    std::int32_t StartPos() const { return FStartPos; }
    void SetStartPos(std::int32_t Value) { FStartPos = Value; }
    std::int32_t EndPos() const { return FEndPos; }
    void SetEndPos(std::int32_t Value) { FEndPos = Value; }
    std::int32_t PlayedXTimes() const { return FPlayedXTimes; }

    bool Paused() const { return FPaused; }
    std::int32_t TotalLength() const { return FTotalLength; } // milliseconds, from Open
    std::int32_t LastErrorCode() const { return FLastErrorCode; }

    TPosUpdateEvent OnPosUpdate;
    TNotifyEvent OnPlayEnd;
    TOpenStreamEvent OnOpenStream;
    TCloseStreamEvent OnCloseStream;
    TRestartStreamEvent OnRestartStream;
    TGetStreamSizeEvent OnGetStreamSize;
    TSeekStreamEvent OnSeekStream;
    TReadStreamEvent OnReadStream;

private:
    void NeedLibrary() const;
    void ErrorCheck();
    void StartTimer();
    void StopTimer();
    bool Ended();
    void SetEnded(bool Value);

    std::unique_ptr<DynamicLibrary> FLibrary; // while loaded
    std::string FPathToDLL;
    std::string FStreamName;
    std::string FOutFilename;
    std::int32_t FOutputDevice = 0; // 0 default audio device, 2 WAV file
    std::int32_t FStartPos = 0;
    std::int32_t FEndPos = 0;
    bool FOpened = false;
    bool FPlaying = false;
    bool FPaused = false;
    // Set by the library's thread when playback reaches the end; accessed atomically.
    std::uint8_t FEnded = 0;
    bool FAutoPlay = false;
    std::int32_t FPriority = 0; // the library's priority level
    bool FSeekable = false;
    bool FFromStream = false;
    bool FUseTimer = false;
    std::int32_t FTimerFreq = 0;
    std::int32_t FPlayedXTimes = 0;
    UiTimerFactory FMakeTimer;
    std::unique_ptr<UiTimer> FTimer;
    std::int32_t FTotalLength = 0;
    std::unique_ptr<TMPEGEntries> FEntries; // while loaded
    std::int32_t FLastErrorCode = 0;
};
