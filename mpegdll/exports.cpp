// SPDX-License-Identifier: GPL-3.0-or-later
// The 19 entries over the one player. No exception leaves an entry: anything thrown inside
// counts as an internal error.
#include "mpegdll/mpegdll.h"
#include "mpegdll/player.h"

#include <memory>

namespace {

// Empty means not initialised: Run and Ask then set MPEG_ERR_MODE without calling anything.
std::unique_ptr<Player> ThePlayer; // between init and deinit
// Shared by the entries: commands, queries, init and deinit overwrite it, and LastError only reads
// it.
std::int32_t LastCode = MPEG_ERR_NONE;

// Runs a command entry and records its outcome.
template <typename Command> std::int32_t Run(Command command) {
    try {
        // The command's own result is both recorded and returned, so a caller may use either.
        LastCode = ThePlayer ? command(*ThePlayer) : MPEG_ERR_MODE;
    } catch (...) {
        LastCode = MPEG_ERR_INTERNAL;
    }
    return LastCode;
}

// Runs a query entry: its value, or 0 before init.
template <typename Query> std::int32_t Ask(Query query) {
    // A query also replaces the code, so LastError must be asked before the next query or the
    // failed command's code is lost.
    LastCode = ThePlayer ? MPEG_ERR_NONE : MPEG_ERR_MODE;
    return ThePlayer ? query(*ThePlayer) : 0;
}

} // namespace

extern "C" {

// Answers 1 or 0, not an error code; the reason for a 0 is in LastError. A second call keeps the
// existing player and what it has open.
int32_t init(void) {
    try {
        if (!ThePlayer) {
            ThePlayer = std::make_unique<Player>();
        }
        LastCode = ThePlayer->Valid() ? MPEG_ERR_NONE : MPEG_ERR_INTERNAL;
    } catch (...) {
        LastCode = MPEG_ERR_INTERNAL;
    }
    if (LastCode != MPEG_ERR_NONE) {
        // A player that is not valid must not stay, or later commands would run on it instead of
        // answering MPEG_ERR_MODE.
        ThePlayer.reset();
    }
    return LastCode == MPEG_ERR_NONE ? 1 : 0;
}

int32_t deinit(void) {
    // Harmless without a player, so deinit may be called twice or before init.
    ThePlayer.reset();
    LastCode = MPEG_ERR_NONE;
    return 0;
}

int32_t Open(const char* fileName, int32_t fromStream, MpegStreamOpen open, MpegStreamClose close,
             MpegStreamRestart restart, MpegStreamRead read, MpegStreamSeek seek,
             MpegStreamGetSize getSize, void* user) {
    return Run([&](Player& player) {
        // The callbacks are matched by position, so their order here must follow the members of
        // the struct. The file name is ignored for a stream, and the callbacks for a file.
        return fromStream != 0
                   ? player.OpenStream({open, close, restart, read, seek, getSize, user})
                   : player.OpenFile(fileName);
    });
}

int32_t Play(int32_t startPos, int32_t endPos, MpegBool* ended) {
    return Run([&](Player& player) { return player.Play(startPos, endPos, ended); });
}

int32_t Pause(int32_t resume) {
    // Only the low byte counts as the flag: 0x101 resumes, while 0x100 does not.
    return Run([&](Player& player) { return player.Pause((resume & 0xFF) != 0); });
}

int32_t Stop(void) {
    return Run([](Player& player) { return player.Stop(); });
}

int32_t Restart(void) {
    return Run([](Player& player) { return player.Restart(); });
}

int32_t SetPriority(int32_t priority) {
    return Run([&](Player& player) { return player.SetPriority(priority); });
}

int32_t SetOutputDevice(int32_t device, const char* fileName) {
    return Run([&](Player& player) { return player.SetOutputDevice(device, fileName); });
}

int32_t Close(void) {
    return Run([](Player& player) { return player.Close(); });
}

int32_t GetFrequency(void) {
    return Ask([](const Player& player) { return player.Frequency(); });
}

int32_t GetBitrate(void) {
    return Ask([](const Player& player) { return player.Bitrate(); });
}

int32_t GetLayer(void) {
    return Ask([](const Player& player) { return player.Layer(); });
}

int32_t GetPlayerMode(void) {
    return Ask([](const Player& player) { return player.Mode(); });
}

int32_t GetCurrentPos(void) {
    return Ask([](const Player& player) { return player.PositionMs(); });
}

int32_t GetLength(void) {
    return Ask([](const Player& player) { return player.LengthMs(); });
}

int32_t ResetPlayerMode(void) {
    return Run([](Player& player) { return player.ResetMode(); });
}

int32_t Seek(int32_t position) {
    return Run([&](Player& player) { return player.Seek(position); });
}

// Goes through neither Run nor Ask, which would overwrite the code being asked for; it therefore
// also works without a player.
int32_t LastError(void) {
    return LastCode;
}
}
