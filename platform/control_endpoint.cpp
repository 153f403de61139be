// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_endpoint.h"

#include "platform/control_protocol.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

std::string ControlServiceName(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    std::string_view name =
        slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

std::string ThisProgramServiceName() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    return ControlServiceName(std::string_view(path, std::size_t(length)));
}

TControlEndpoint ControlEndpoint(std::string_view service) {
    TControlEndpoint endpoint;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') {
        endpoint.Error = "XDG_RUNTIME_DIR is not set";
        return endpoint;
    }
    if (service.empty() || service.find('/') != std::string_view::npos) {
        endpoint.Error = "no service name";
        return endpoint;
    }
    std::string folder = runtime;
    if (folder.back() != '/')
        folder += '/';
    folder += service;
    std::string socket = folder + '/' + std::string(ControlTopic);
    if (socket.size() >= sizeof(sockaddr_un::sun_path)) {
        endpoint.Error = "socket path too long: " + socket;
        return endpoint;
    }
    endpoint.Folder = std::move(folder);
    endpoint.Socket = std::move(socket);
    return endpoint;
}

std::string CheckPrivateFolder(const std::string& folder, bool create) {
    if (create && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return folder + ": " + std::strerror(errno);
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0)
        return folder + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return folder + ": not a folder";
    if (info.st_uid != geteuid())
        return folder + ": owned by another user";
    if ((info.st_mode & 077) != 0)
        return folder + ": open to other users";
    return {};
}

int ConnectLocalSocket(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int reason = errno;
        close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}
