// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_readable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Tries a real open and turns errno into text; a folder also opens read-only without error, so
// fstat has to tell it apart.
std::string WhyUnreadable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(fd);
    return folder ? std::strerror(EISDIR) : "";
}
