// SPDX-License-Identifier: GPL-3.0-or-later
// The settings folder of a start from the desktop, in a scratch home.
#include "platform/settings_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks that EnterSettingsFolder finds or makes the program's settings folder and makes it the
// current folder, or returns a reason and leaves the current folder alone. Each test gets a
// scratch home and starts in its "shell" folder, so a changed or unchanged current folder shows
// whether the call entered. An empty returned text means success.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six X's at the end and overwrites them in place, so the string must be
        // writable and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "chronella_home.XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        home_ = pattern;
        fs::create_directory(home_ / "shell");
        fs::current_path(home_ / "shell");
    }
    void TearDown() override {
        // Steps out of the scratch home first, so that the process is not left in a deleted
        // folder.
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(home_);
    }
    // Uses lstat, so a symbolic link would report its own mode and not its target's. A missing
    // path gives 0.
    static unsigned Mode(const fs::path& path) {
        struct stat info;
        return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    fs::path home_;
};

TEST_F(SettingsFolder, IsCreatedPrivateAndEntered) {
    struct Case {
        std::string ConfigHome; // "" unset
        fs::path Expected;      // below the scratch home
    };
    const Case cases[] = {
        {"", ".config/chronella"},
        {"HOME/settings/deep", "settings/deep/chronella"}, // missing: made
        {"relative/path", ".config/chronella"},            // not absolute: ignored
    };
    for (const Case& c : cases) {
        std::string configHome = c.ConfigHome;
        // The scratch path is known only at run time, so a leading "HOME" in the table stands for
        // it.
        if (configHome.starts_with("HOME"))
            configHome.replace(0, 4, home_.string());
        // The previous case has entered its folder, so each one starts again from "shell".
        fs::current_path(home_ / "shell");
        EXPECT_EQ(EnterSettingsFolder(configHome.empty() ? nullptr : configHome.c_str(),
                                      home_.c_str(), "chronella"),
                  "")
            << c.ConfigHome;
        EXPECT_EQ(fs::current_path(), home_ / c.Expected) << c.ConfigHome;
        EXPECT_EQ(Mode(home_ / c.Expected), 0700u) << c.ConfigHome;
        EXPECT_EQ(Mode((home_ / c.Expected).parent_path()), 0700u) << c.ConfigHome;
    }
    // An existing folder is kept as it is.
    chmod((home_ / ".config/chronella").c_str(), 0750);
    std::ofstream(home_ / ".config/chronella/clock.ini") << "[Common]\r\n";
    EXPECT_EQ(EnterSettingsFolder(nullptr, home_.c_str(), "chronella"), "");
    // 0750 differs from the 0700 of a new folder, so a call that reset the mode would be noticed.
    EXPECT_EQ(Mode(home_ / ".config/chronella"), 0750u);
    // The relative name is found only if the existing folder was entered.
    EXPECT_TRUE(fs::exists("clock.ini"));
}

TEST_F(SettingsFolder, RefusedFoldersLeaveTheCurrentFolder) {
    fs::create_directories(home_ / "elsewhere");
    fs::create_directories(home_ / "linked");
    fs::create_directory_symlink(home_ / "elsewhere", home_ / "linked/chronella");
    fs::create_directories(home_ / "file");
    std::ofstream(home_ / "file/chronella") << "not a folder";
    // A plain file as the parent makes creating "plain/config" fail, and the system's own error
    // text is expected in the message.
    std::ofstream(home_ / "plain") << "not a folder";
    struct Case {
        fs::path ConfigHome;
        std::string Reason;
    };
    const Case cases[] = {
        {home_ / "linked", "a symbolic link"},
        {home_ / "file", "not a folder"},
        {home_ / "plain/config", "Not a directory"}, // the configuration folder cannot be made
    };
    for (const Case& c : cases) {
        const std::string error =
            EnterSettingsFolder(c.ConfigHome.c_str(), home_.c_str(), "chronella");
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.ConfigHome.string()), std::string::npos) << error;
        EXPECT_EQ(fs::current_path(), home_ / "shell") << c.ConfigHome;
    }
    EXPECT_TRUE(fs::is_empty(home_ / "elsewhere")) << "nothing is made through the link";
}

TEST_F(SettingsFolder, AnotherUsersFolderIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder away";
    fs::create_directories(home_ / "config/chronella");
    // 65534 only has to differ from 0, the user running the test here.
    ASSERT_EQ(chown((home_ / "config/chronella").c_str(), 65534, 65534), 0);
    const std::string error =
        EnterSettingsFolder((home_ / "config").c_str(), home_.c_str(), "chronella");
    EXPECT_NE(error.find("owned by another user"), std::string::npos) << error;
    EXPECT_EQ(fs::current_path(), home_ / "shell");
}

} // namespace
