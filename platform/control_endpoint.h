// SPDX-License-Identifier: GPL-3.0-or-later
// Where the remote-control socket lives: $XDG_RUNTIME_DIR/<service>/<topic>, in a folder of the
// user's own that no one else may open. The service is named after the executable.
#pragma once

#include <string>
#include <string_view>

// The file name of `executablePath` cut at its first ".": "/opt/chronella.bin" -> "chronella".
std::string ControlServiceName(std::string_view executablePath);
// The service name of the running executable.
std::string ThisProgramServiceName();

struct TControlEndpoint {
    std::string Folder; // $XDG_RUNTIME_DIR/<service>
    std::string Socket; // Folder/<topic>
    std::string Error;  // why there is no endpoint; empty when there is one
};

// The control socket of `service`. There is none when XDG_RUNTIME_DIR is not an absolute path,
// the service name is empty or has a "/", or the path is too long for a socket address.
TControlEndpoint ControlEndpoint(std::string_view service);

// Empty when `folder` is a real folder (not a symbolic link) owned by this user with no access
// for group or others; otherwise why not. With `create`, a missing folder is made with mode 0700.
std::string CheckPrivateFolder(const std::string& folder, bool create);

// A non-blocking stream socket connected to the local socket at `path`; -1 with errno set when
// it cannot connect (EAGAIN: the listener's queue is full).
int ConnectLocalSocket(const std::string& path);
