// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The configuration folder; empty when there is no home folder to put it in.
std::string ConfigurationFolder(const char* configHome, const char* home) {
    // A relative or empty value counts as unset: "conf" with a home of "/home/u" gives
    // "/home/u/.config".
    if (configHome && configHome[0] == '/')
        return configHome;
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    // The user database is the last resort, for a start without a usable HOME.
    const passwd* user = getpwuid(getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/')
        return std::string(user->pw_dir) + "/.config";
    return {};
}

// Creates each missing folder of `path` with mode 0700; false with errno set on failure.
bool MakeFolders(const std::string& path) {
    // The search begins after the root slash. For "/a/b" the first pass makes "/a"; the second
    // finds no slash, so substr takes the whole path and the loop ends.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // EEXIST also comes for a file of that name; opening the path with O_DIRECTORY then fails
        // in EnterSettingsFolder.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Owns a descriptor so that every return of EnterSettingsFolder closes it; a negative one, from a
// failed open, is left alone.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0)
            close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads errno, so it must be called before another system call can change it.
std::string Failed(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

} // namespace

std::string EnterSettingsFolder(const char* configHome, const char* home, std::string_view name) {
    const std::string base = ConfigurationFolder(configHome, home);
    if (base.empty())
        return "no home folder for the settings";
    if (!MakeFolders(base))
        return Failed(base);
    // The settings folder is made and opened relative to this descriptor, so both steps act in the
    // same parent even if the path is changed meanwhile.
    const TFd parent(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.Get() < 0)
        return Failed(base);
    const std::string folderName(name);
    const std::string path = base + "/" + folderName;
    if (mkdirat(parent.Get(), folderName.c_str(), 0700) != 0 && errno != EEXIST)
        return Failed(path);
    // Opened without following a link, and entered through what was opened, so the folder
    // checked is the folder entered.
    const TFd folder(
        openat(parent.Get(), folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) {
        // These two codes mean the name exists but is no real folder. They do not reliably tell a
        // link from a file, so fstatat looks at the name itself.
        if (errno != ENOTDIR && errno != ELOOP)
            return Failed(path);
        struct stat what;
        const bool link =
            fstatat(parent.Get(), folderName.c_str(), &what, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(what.st_mode);
        return path + (link ? ": a symbolic link, not a folder" : ": not a folder");
    }
    struct stat info;
    if (fstat(folder.Get(), &info) != 0)
        return Failed(path);
    if (info.st_uid != geteuid())
        return path + ": owned by another user";
    if (fchdir(folder.Get()) != 0)
        return Failed(path);
    return {};
}
