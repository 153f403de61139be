// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the decoder library with the same 19 entries: it records every call with its
// arguments and answers as the test scripts it. Built a second time without "Seek" to stand for
// a library that lacks an entry. Tests reach the script through the Fake* functions.
#include "mpegdll/mpegdll.h"

#include <map>
#include <string>

namespace {

std::string Calls;
std::map<std::string, int32_t> Results; // return value per entry; 0 when not scripted
std::map<std::string, int32_t> Errors;  // "LastError" after an entry; 0 when not scripted
int32_t Last = 0;
MpegBool* EndedFlag = nullptr;

int32_t Record(const std::string& entry, const std::string& arguments = "") {
    Calls += entry + arguments + ";";
    Last = Errors[entry];
    return Results[entry];
}

} // namespace

extern "C" {

MPEGDLL_API void FakeReset() {
    Calls.clear();
    Results.clear();
    Errors.clear();
    Last = 0;
    EndedFlag = nullptr;
}

MPEGDLL_API const char* FakeCalls() {
    return Calls.c_str();
}

MPEGDLL_API void FakeClearCalls() {
    Calls.clear();
}

MPEGDLL_API void FakeSetResult(const char* entry, int32_t value) {
    Results[entry] = value;
}

MPEGDLL_API void FakeSetError(const char* entry, int32_t code) {
    Errors[entry] = code;
}

// Playback reaches the end: the flag given to "Play" is set.
MPEGDLL_API void FakeReachEnd() {
    *EndedFlag = 1;
}

int32_t init(void) {
    Results.try_emplace("init", 1);
    return Record("init");
}

int32_t deinit(void) {
    return Record("deinit");
}

int32_t Open(const char* fileName, int32_t fromStream, MpegStreamOpen open, MpegStreamClose,
             MpegStreamRestart, MpegStreamRead, MpegStreamSeek, MpegStreamGetSize, void* user) {
    const std::string file = fileName != nullptr ? fileName : "null";
    return Record("Open", "(" + file + "," + std::to_string(fromStream) + "," +
                              (open != nullptr && user != nullptr ? "callbacks" : "none") + ")");
}

int32_t Play(int32_t startPos, int32_t endPos, MpegBool* ended) {
    EndedFlag = ended;
    return Record("Play", "(" + std::to_string(startPos) + "," + std::to_string(endPos) + ")");
}

int32_t Pause(int32_t resume) {
    return Record("Pause", "(" + std::to_string(resume) + ")");
}

int32_t Stop(void) {
    return Record("Stop");
}

int32_t Restart(void) {
    return Record("Restart");
}

int32_t SetPriority(int32_t priority) {
    return Record("SetPriority", "(" + std::to_string(priority) + ")");
}

int32_t SetOutputDevice(int32_t device, const char* fileName) {
    return Record("SetOutputDevice", "(" + std::to_string(device) + "," + fileName + ")");
}

int32_t Close(void) {
    return Record("Close");
}

int32_t GetFrequency(void) {
    return Record("GetFrequency");
}

int32_t GetBitrate(void) {
    return Record("GetBitrate");
}

int32_t GetLayer(void) {
    return Record("GetLayer");
}

int32_t GetPlayerMode(void) {
    return Record("GetPlayerMode");
}

int32_t GetCurrentPos(void) {
    return Record("GetCurrentPos");
}

int32_t GetLength(void) {
    return Record("GetLength");
}

int32_t ResetPlayerMode(void) {
    return Record("ResetPlayerMode");
}

#ifndef FAKE_WITHOUT_SEEK
int32_t Seek(int32_t position) {
    return Record("Seek", "(" + std::to_string(position) + ")");
}
#endif

int32_t LastError(void) {
    return Last;
}
}
