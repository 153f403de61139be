// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_file_type.h"

#include "media/media_names.h"

#include <cerrno>
#include <fcntl.h>
#include <gst/base/gsttypefindhelper.h>
#include <gst/gst.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Enough for every container's header and a few MPEG packs.
constexpr std::size_t HeadBytes = 64 * 1024;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Fills head with up to HeadBytes from the file's start; false on a read error.
bool ReadHead(int fd, std::vector<guint8>& head) {
    head.resize(HeadBytes);
    std::size_t filled = 0;
    while (filled < head.size()) {
        const ssize_t got = pread(fd, head.data() + filled, head.size() - filled, off_t(filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        filled += std::size_t(got);
    }
    head.resize(filled);
    return true;
}

} // namespace

TMediaError ReadMediaFileType(const std::string& fileName, std::string& mediaType) {
    mediaType.clear();
    if (fileName.empty()) {
        return meFileNotFound;
    }
    // Non-blocking, so that a pipe put in the file's place cannot hold the open.
    const FileDescriptor file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        return errno == ENOENT || errno == ENOTDIR ? meFileNotFound : meFileUnreadable;
    }
    struct stat info {};
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return meFileUnreadable;
    }
    std::vector<guint8> head;
    if (!ReadHead(file.Get(), head)) {
        return meFileUnreadable;
    }
    if (head.empty()) {
        return meOk;
    }
    // The type finders that claim the extension are tried first; one sure of the type ends
    // the search.
    const std::string extension = MediaFileExtension(fileName);
    GstCaps* caps = gst_type_find_helper_for_data_with_extension(
        nullptr, head.data(), head.size(), extension.empty() ? nullptr : extension.c_str(),
        nullptr);
    if (caps == nullptr) {
        return meOk;
    }
    if (!gst_caps_is_empty(caps) && !gst_caps_is_any(caps)) {
        mediaType = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    }
    gst_caps_unref(caps);
    return meOk;
}
