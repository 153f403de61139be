// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

// Finds, loads and closes shared libraries. Open maps the name through LibraryFileName, tries a
// name without a slash beside the executable, then leaves the search to dlopen. The object owns
// the handle, so pointers from Entry must not be used once it is destroyed.
std::string LibraryFileName(std::string_view name) {
    constexpr std::string_view kWindowsEnding = ".dll";
    std::string file(name);
    if (file.size() >= kWindowsEnding.size()) {
        std::string ending = file.substr(file.size() - kWindowsEnding.size());
        for (char& c : ending)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ending == kWindowsEnding)
            file.replace(file.size() - kWindowsEnding.size(), kWindowsEnding.size(), ".so");
    }
    return file;
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string folder(path, std::size_t(length));
    // "/opt/app/clock" gives "/opt/app/": the cut falls just after the last slash.
    return folder.substr(0, folder.rfind('/') + 1);
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(std::string_view name) {
    const std::string file = LibraryFileName(name);
    void* handle = nullptr;
    if (file.find('/') == std::string::npos) {
        const std::string beside = ExecutableFolder() + file;
        if (access(beside.c_str(), F_OK) == 0)
            handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Also reached when a file beside the program exists but fails to load.
    if (!handle)
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
    dlclose(handle_);
}

void* DynamicLibrary::Entry(const char* name) const {
    return dlsym(handle_, name);
}
