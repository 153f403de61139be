// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/mpeg_play.h"

#include "mpegdll/mpegdll.h"
#include "platform/dynamic_library.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <string>

// The library's entries, bound by name.
struct TMPEGEntries {
    // Each pointer takes its type from the declaration in mpegdll.h, so a signature changed there
    // reaches the calls below without an edit here.
    decltype(&::init) init;
    decltype(&::deinit) deinit;
    decltype(&::Open) Open;
    decltype(&::Pause) Pause;
    decltype(&::Stop) Stop;
    decltype(&::Play) Play;
    decltype(&::Restart) Restart;
    decltype(&::SetPriority) SetPriority;
    decltype(&::SetOutputDevice) SetOutputDevice;
    decltype(&::Close) Close;
    decltype(&::GetFrequency) GetFrequency;
    decltype(&::GetBitrate) GetBitrate;
    decltype(&::GetLayer) GetLayer;
    decltype(&::GetPlayerMode) GetPlayerMode;
    decltype(&::GetCurrentPos) GetCurrentPos;
    decltype(&::GetLength) GetLength;
    decltype(&::ResetPlayerMode) ResetPlayerMode;
    decltype(&::Seek) Seek;
    decltype(&::LastError) LastError;
};

namespace {

const char* const LibraryName = "mpegdll.dll";

// Texts of the library's error codes 0..5.
const std::array<const char*, 6> ErrorTexts = {
    "MPEG library not loaded", "Internal decoder error",       "Incorrect mode",
    "Input stream error",      "Input stream is non-seekable", "Output device failure",
};
constexpr std::uint8_t NotLoaded = 0;
constexpr std::uint8_t IncorrectMode = 2;

// The library's priority level for each TPlayPriority, in its order.
constexpr std::array<std::int32_t, 7> PriorityLevels = {-15, -2, -1, 0, 1, 2, 15};

// Codes above 5 have no text of their own; they are named by number.
[[noreturn]] void Raise(std::int32_t code) {
    // A negative code must not reach the array, so it takes the numbered message below, as do
    // codes from 6 up.
    if (code >= 0 && code < static_cast<std::int32_t>(ErrorTexts.size())) {
        throw TMPEGError(ErrorTexts[code], static_cast<std::uint8_t>(code));
    }
    // The text keeps the whole number while the code is capped to fit a byte: 300 gives "code 300"
    // in the message and 255 as the code.
    throw TMPEGError("Unknown MPEG library error (code " + std::to_string(code) + ")",
                     static_cast<std::uint8_t>(std::min(code, 255)));
}

// A folder gets the file name appended; a bare name is looked up beside the executable first,
// then by the system's search.
std::unique_ptr<DynamicLibrary> OpenLibrary(const std::string& folder) {
    if (folder.empty()) {
        return DynamicLibrary::Open(LibraryName);
    }
    // The separator is added only where it is missing: "/opt/mp" and "/opt/mp/" both give
    // "/opt/mp/mpegdll.dll".
    return DynamicLibrary::Open(folder.back() == '/' ? folder + LibraryName
                                                     : folder + '/' + LibraryName);
}

// The entry is written even when the name is not found, so the result has to be tested before the
// pointer is called.
template <typename Entry> bool Bind(const DynamicLibrary& library, const char* name, Entry& entry) {
    void* address = library.Entry(name);
    entry = reinterpret_cast<Entry>(address);
    return address != nullptr;
}

bool BindEntries(const DynamicLibrary& library, TMPEGEntries& e) {
    // The chain stops at the first missing name and leaves the entries after it unbound. A table
    // that failed here must be dropped whole, as LoadDecoder does.
    return Bind(library, "init", e.init) && Bind(library, "deinit", e.deinit) &&
           Bind(library, "Open", e.Open) && Bind(library, "Pause", e.Pause) &&
           Bind(library, "Restart", e.Restart) && Bind(library, "Stop", e.Stop) &&
           Bind(library, "SetPriority", e.SetPriority) &&
           Bind(library, "SetOutputDevice", e.SetOutputDevice) && Bind(library, "Play", e.Play) &&
           Bind(library, "Close", e.Close) && Bind(library, "GetFrequency", e.GetFrequency) &&
           Bind(library, "GetBitrate", e.GetBitrate) && Bind(library, "GetLayer", e.GetLayer) &&
           Bind(library, "GetPlayerMode", e.GetPlayerMode) &&
           Bind(library, "GetCurrentPos", e.GetCurrentPos) &&
           Bind(library, "GetLength", e.GetLength) &&
           Bind(library, "ResetPlayerMode", e.ResetPlayerMode) && Bind(library, "Seek", e.Seek) &&
           Bind(library, "LastError", e.LastError);
}

// The stream callbacks forward to the events, with the fixed answers when an event is not
// assigned. They are called from inside the library, so nothing thrown may leave them: an event
// that throws counts as a failed answer.
TMPEGPlayer& Owner(void* user) {
    // The pointer is the `this` that Open hands to the library, so the player must stay at its
    // address while a stream is open.
    return *static_cast<TMPEGPlayer*>(user);
}

void StreamOpen(void* user, MpegBool* nonseekable, void** context) {
    TMPEGPlayer& player = Owner(user);
    *context = nullptr;
    if (!player.OnOpenStream) {
        return;
    }
    // The flag goes both ways: the event sees the library's value and may change it. The local
    // bool stands in because the event takes a bool and the library an MpegBool.
    bool value = *nonseekable != 0;
    try {
        player.OnOpenStream(player, value, *context);
    } catch (...) {
        *context = nullptr;
    }
    *nonseekable = value;
}

void StreamClose(void* user, void* context) {
    TMPEGPlayer& player = Owner(user);
    if (player.OnCloseStream) {
        try {
            player.OnCloseStream(player, context);
        } catch (...) {
        }
    }
}

void StreamRestart(void* user, void* context, MpegBool* res) {
    TMPEGPlayer& player = Owner(user);
    bool value = false;
    if (player.OnRestartStream) {
        try {
            player.OnRestartStream(player, context, value);
        } catch (...) {
            // The event may have set the answer to true before it threw.
            value = false;
        }
    }
    *res = value;
}

void StreamRead(void* user, void* context, void* buffer, std::int32_t toRead, std::int32_t* read,
                MpegBool* res) {
    TMPEGPlayer& player = Owner(user);
    bool value = false;
    if (player.OnReadStream) {
        try {
            player.OnReadStream(player, context, buffer, toRead, *read, value);
        } catch (...) {
            value = false;
        }
    }
    *res = value;
}

void StreamSeek(void* user, void* context, std::int32_t numbytes, std::int32_t moveMethod,
                std::int32_t* res) {
    TMPEGPlayer& player = Owner(user);
    *res = -1;
    // The event writes straight into the library's result, so -1 is set beforehand for a missing
    // event and again after a throw, which may have left a half-made answer.
    if (player.OnSeekStream) {
        try {
            player.OnSeekStream(player, context, numbytes, moveMethod, *res);
        } catch (...) {
            *res = -1;
        }
    }
}

void StreamGetSize(void* user, void* context, std::int32_t* res) {
    TMPEGPlayer& player = Owner(user);
    *res = -1;
    if (player.OnGetStreamSize) {
        try {
            player.OnGetStreamSize(player, context, *res);
        } catch (...) {
            *res = -1;
        }
    }
}

} // namespace

TMPEGPlayer::TMPEGPlayer(UiTimerFactory makeTimer) : FMakeTimer(std::move(makeTimer)) {
    // LoadDecoder calls the factory without testing it.
    assert(FMakeTimer);
}

TMPEGPlayer::~TMPEGPlayer() {
    if (FLibrary && FOpened) {
        // Close raises when the library reports an error, and an exception leaving a destructor
        // would end the program.
        try {
            Close();
        } catch (const TMPEGError&) {
        }
    }
}

void TMPEGPlayer::LoadDecoder() {
    // A second load replaces the first, so that no library is left playing out of reach.
    if (FLibrary) {
        UnloadDecoder();
    }
    // Library and entries stay in locals until init has succeeded. A failure on the way releases
    // them and leaves the player unloaded, so NeedLibrary goes on refusing calls.
    std::unique_ptr<DynamicLibrary> library = OpenLibrary(FPathToDLL);
    if (!library) {
        throw TMPEGError("Can't load MPEG library", NotLoaded);
    }
    auto entries = std::make_unique<TMPEGEntries>();
    if (!BindEntries(*library, *entries)) {
        Raise(NotLoaded);
    }
    // Only the low byte of the result counts: 0x100 would be a failure, 0x101 a success.
    if ((entries->init() & 0xFF) == 0) {
        // ErrorCheck cannot be used yet, because it reads through FEntries, which is set only
        // after init succeeds.
        FLastErrorCode = entries->LastError();
        Raise(std::max(FLastErrorCode, 0));
    }
    FLibrary = std::move(library);
    FEntries = std::move(entries);
    FTimer = FMakeTimer();
    FTimer->SetHandler([this] { TimerTick(); });
    FTimer->SetEnabled(false);
    // An interval of 0 marks the timer as unused, and StartTimer then leaves it off.
    FTimer->SetInterval(FUseTimer ? FTimerFreq : 0);
    FTotalLength = 0;
}

void TMPEGPlayer::UnloadDecoder() {
    NeedLibrary();
    if (FOpened) {
        Close();
    }
    // The entries point into the library, so deinit has to run before the library is released. The
    // timer object stays; a late tick finds FOpened false and switches it off before any entry is
    // called.
    FEntries->deinit();
    FEntries.reset();
    FLibrary.reset();
}

void TMPEGPlayer::Open() {
    NeedLibrary();
    if (FOpened) {
        Close();
    }
    FOpened = false;
    if (FFromStream) {
        FEntries->Open(nullptr, 1, StreamOpen, StreamClose, StreamRestart, StreamRead, StreamSeek,
                       StreamGetSize, this);
    } else {
        if (FStreamName.empty()) {
            throw TMPEGError("Can't play non-specified stream", 254);
        }
        FEntries->Open(FStreamName.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr);
    }
    // A failed open raises here, before FOpened is set, so a later Play tries to open again.
    ErrorCheck();
    FOpened = true;
    // 1 means opened but not yet played. The first Play raises it to 2, and from then on Play goes
    // through Restart.
    FPlayedXTimes = 1;
    FTotalLength = GetLength();
    // Play finds FOpened already true here, so it does not call Open again.
    if (FAutoPlay) {
        Play();
    }
}

// One call serves several states: a paused stream resumes, a playing one is left alone, a closed
// one is opened first, one played before restarts, and only a freshly opened one runs the full
// start below.
void TMPEGPlayer::Play() {
    NeedLibrary();
    if (FPaused) {
        SetPaused(false);
        return;
    }
    if (FPlaying) {
        return;
    }
    if (!FOpened) {
        Open();
        if (FPlaying) { // started by AutoPlay
            return;
        }
    }
    // After Open, Play and Stop the count is 2, so the next Play restarts. That path skips the
    // priority, output device and start and end positions, which are handed over only on the first
    // play after an open.
    if (FPlayedXTimes > 1) {
        Restart();
        return;
    }
    FEntries->SetPriority(FPriority);
    ErrorCheck();
    FEntries->SetOutputDevice(FOutputDevice, FOutFilename.c_str());
    ErrorCheck();
    // A flag left set by the stream played before would make this one look ended.
    SetEnded(false);
    const std::int32_t result = FEntries->Play(FStartPos, FEndPos, &FEnded);
    FLastErrorCode = FEntries->LastError();
    // A nonzero result counts as a failure even when LastError reports nothing.
    if (FLastErrorCode > 0 || result != 0) {
        Raise(std::max(FLastErrorCode, 0));
    }
    FPlaying = true;
    ++FPlayedXTimes;
    // FPlaying must be set before this, since StartTimer ticks at once and a tick without it
    // switches the timer off.
    StartTimer();
}

void TMPEGPlayer::SetPaused(bool Value) {
    NeedLibrary();
    // Resuming when nothing plays just clears the flag; asking for a pause then is an error.
    if (!FPlaying || Ended()) {
        FPaused = false;
        if (Value) {
            Raise(IncorrectMode);
        }
        return;
    }
    // The library's argument is the reverse of ours: 0 pauses, 1 resumes.
    FEntries->Pause(Value ? 0 : 1);
    ErrorCheck();
    FPaused = Value;
}

void TMPEGPlayer::Stop() {
    if (!FPlaying || Ended()) {
        Raise(IncorrectMode);
    }
    NeedLibrary();
    FEntries->Stop();
    ErrorCheck();
    // The stream stays open and the timer is left to its next tick, which sees FPlaying false and
    // switches it off.
    FPlaying = false;
    FPaused = false;
}

void TMPEGPlayer::Restart() {
    NeedLibrary();
    if (!FOpened) {
        Raise(IncorrectMode);
    }
    // Cleared before the library starts again, or the first tick would take the old end for a new
    // one.
    SetEnded(false);
    FEntries->Restart();
    ErrorCheck();
    FPlaying = true;
    ++FPlayedXTimes;
    StartTimer();
}

void TMPEGPlayer::Close() {
    NeedLibrary();
    // The flags are cleared before the library is called, so the player counts as closed even if
    // ErrorCheck raises.
    FOpened = false;
    FPaused = false;
    FPlaying = false;
    FPlayedXTimes = 0;
    FEntries->Close();
    ErrorCheck();
}

std::int32_t TMPEGPlayer::GetPlayerMode() {
    NeedLibrary();
    const std::int32_t mode = FEntries->GetPlayerMode();
    ErrorCheck();
    return mode;
}

std::int32_t TMPEGPlayer::GetCurrentPos() {
    NeedLibrary();
    const std::int32_t position = FEntries->GetCurrentPos();
    ErrorCheck();
    return position;
}

std::int32_t TMPEGPlayer::GetLength() {
    NeedLibrary();
    const std::int32_t length = FEntries->GetLength();
    ErrorCheck();
    return length;
}

void TMPEGPlayer::TimerTick() {
    if (!FOpened || !FPlaying) {
        StopTimer();
        return;
    }
    std::int32_t position = GetCurrentPos();
    // A position past the end is reported as the start: with a length of 1000, 1001 becomes 0.
    if (position > FTotalLength) {
        position = 0;
    }
    if (OnPosUpdate) {
        OnPosUpdate(*this, position, FTotalLength);
    }
    if (Ended()) {
        StopTimer();
        // The state is settled before OnPlayEnd runs, so the handler may call Play again. Clearing
        // the flag after the handler instead could wipe out the end of what it had just started.
        FPlaying = false;
        if (OnPlayEnd) {
            SetEnded(false);
            OnPlayEnd(*this);
        }
    }
}

TPlayPriority TMPEGPlayer::PlayerPriority() const {
    const auto* level = std::find(PriorityLevels.begin(), PriorityLevels.end(), FPriority);
    return level == PriorityLevels.end()
               ? TPlayPriority::Normal
               : static_cast<TPlayPriority>(level - PriorityLevels.begin());
}

void TMPEGPlayer::SetPlayerPriority(TPlayPriority Value) {
    // The enum value is the index, so TPlayPriority must keep the order of the table. Without a
    // library the level is only stored, and Play passes it on.
    FPriority = PriorityLevels[static_cast<std::size_t>(Value)];
    if (FLibrary) {
        FEntries->SetPriority(FPriority);
        ErrorCheck();
    }
}

void TMPEGPlayer::SetTimerFreq(std::int32_t Value) {
    // The running timer is not touched; LoadDecoder passes the new interval to the timer it makes.
    FTimerFreq = Value;
    if (Value == 0) {
        FUseTimer = false;
    }
}

void TMPEGPlayer::SetStreamName(const std::string& Value) {
    // The open stream belongs to the old name. Once it is closed, the next Play opens the new one.
    if (FOpened) {
        Close();
    }
    FStreamName = Value;
}

TOutputDevice TMPEGPlayer::OutputDevice() const {
    return FOutputDevice != 0 ? TOutputDevice::pcmfile : TOutputDevice::wavemapper;
}

void TMPEGPlayer::SetOutputDevice(TOutputDevice Value) {
    // File output needs the file name set beforehand; with an empty name the choice falls back to
    // 0, the wave mapper.
    FOutputDevice = !FOutFilename.empty() && Value == TOutputDevice::pcmfile ? 2 : 0;
}

void TMPEGPlayer::NeedLibrary() const {
    if (!FLibrary) {
        Raise(NotLoaded);
    }
}

void TMPEGPlayer::ErrorCheck() {
    // The code is stored before anything is raised, and a later call without an error overwrites
    // it. Zero and negative codes pass as success.
    FLastErrorCode = FEntries->LastError();
    if (FLastErrorCode > 0) {
        Raise(FLastErrorCode);
    }
}

void TMPEGPlayer::StartTimer() {
    if (FUseTimer && FTimer->Interval() != 0) {
        FTimer->SetEnabled(true);
        // The first tick runs at once, so OnPosUpdate gets a position without waiting for a whole
        // interval.
        TimerTick();
    }
}

void TMPEGPlayer::StopTimer() {
    // There is no timer before the first LoadDecoder.
    if (FTimer) {
        FTimer->SetEnabled(false);
    }
}

// The library's thread writes the flag; this thread reads and clears it.
bool TMPEGPlayer::Ended() {
    // FEnded is a plain byte because the library is given its address; the atomic view makes
    // reading it from this thread well defined.
    return std::atomic_ref<std::uint8_t>(FEnded).load(std::memory_order_acquire) != 0;
}

void TMPEGPlayer::SetEnded(bool Value) {
    std::atomic_ref<std::uint8_t>(FEnded).store(Value ? 1 : 0, std::memory_order_release);
}
