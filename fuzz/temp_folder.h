// A folder of the fuzz run's own under TMPDIR (or /tmp), removed with what it holds at exit.
#pragma once

#include "fuzz/check.h"

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempFolder {
    explicit TempFolder(const std::string& prefix) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        Path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path;
};
