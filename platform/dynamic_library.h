// SPDX-License-Identifier: GPL-3.0-or-later
// Libraries loaded by the program at the moment of use. A name with the Windows ending ".dll"
// names the same library here with ".so"; a bare name is looked up first in the folder of the
// running executable, then by the system's own search.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class DynamicLibrary {
public:
    // Null when the library cannot be loaded.
    static std::unique_ptr<DynamicLibrary> Open(std::string_view name);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Null when the library has no entry of that name.
    void* Entry(const char* name) const;

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

// "prefwin.dll" -> "prefwin.so"; other names are kept.
std::string LibraryFileName(std::string_view name);
// The folder of the running executable, with a trailing "/"; empty when it cannot be read.
std::string ExecutableFolder();
