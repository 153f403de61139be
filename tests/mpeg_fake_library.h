// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted stand-in of the decoder library (mpeg_fake_decoder.cpp), reached through its own
// handle on the same loaded library. A test executable built into the stand-in's folder makes
// the MPEG player load the stand-in.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

class FakeLibrary {
    template <typename F, typename... A> auto Call(const char* name, A... arguments) {
        return reinterpret_cast<F*>(dlsym(handle_, name))(arguments...);
    }

public:
    explicit FakeLibrary(const std::string& folder)
        : handle_(dlopen((folder + "/mpegdll.so").c_str(), RTLD_NOW)) {
        EXPECT_NE(handle_, nullptr) << dlerror();
    }
    ~FakeLibrary() { dlclose(handle_); }

    void Reset() { Call<void()>("FakeReset"); }
    std::string Calls() { return Call<const char*()>("FakeCalls"); }
    void ClearCalls() { Call<void()>("FakeClearCalls"); }
    void SetResult(const char* entry, int value) {
        Call<void(const char*, int)>("FakeSetResult", entry, value);
    }
    void SetError(const char* entry, int code) {
        Call<void(const char*, int)>("FakeSetError", entry, code);
    }
    void ReachEnd() { Call<void()>("FakeReachEnd"); }

private:
    void* handle_;
};
