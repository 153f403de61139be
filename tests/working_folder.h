// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh temporary folder that is the process's current folder while the object lives, so
// "clock.ini" and its temporary file land there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The constructor remembers the current folder, creates a uniquely named one and enters it; the
// destructor undoes this. Write and Read go through the stored path, so they don't depend on the
// current folder.
class WorkingFolder {
public:
    WorkingFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chronella_test.XXXXXX").string();
        // Replaces the six X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~WorkingFolder() {
        // Step out first, so that the process isn't left in a deleted folder.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        // A missing file reads as an empty string, just like an empty one.
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
