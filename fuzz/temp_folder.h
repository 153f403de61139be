// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of the fuzz run's own under TMPDIR (or /tmp), removed with what it holds at exit.
#pragma once

#include "fuzz/check.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// A folder made the current one while the object lives, for code that reads files in the current
// folder; the fuzzer's own relative paths need the previous one back after each input.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
        FUZZ_CHECK(previous_ >= 0 && chdir(folder.c_str()) == 0);
    }
    ~InFolder() {
        FUZZ_CHECK(fchdir(previous_) == 0);
        close(previous_);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    int previous_;
};
