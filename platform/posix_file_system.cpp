// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_system.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads, creates, replaces and renames local files through POSIX calls, and reports failure as
// null, false or a negative count. Each reader or writer object owns one descriptor from the
// moment the file system hands it out, and closes it at the latest when it is destroyed. A
// replacement is created under a second name with the original's permissions, so that it can be
// written, synced and closed before Rename puts it in the original's place. The file system object
// itself holds no state, so the one instance serves every caller.
class PosixReadableFile final : public ReadableFile {
public:
    explicit PosixReadableFile(int fd) : fd_(fd) {}
    ~PosixReadableFile() override { close(fd_); }
    PosixReadableFile(const PosixReadableFile&) = delete;
    PosixReadableFile& operator=(const PosixReadableFile&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        ssize_t n;
        do {
            // A signal can interrupt the call before it has read anything, so it is repeated. A
            // short count, and 0 at the end of the file, go to the caller as they are.
            n = read(fd_, buffer, size);
        } while (n < 0 && errno == EINTR);
        return n;
    }

private:
    int fd_;
};

class PosixWritableFile final : public WritableFile {
public:
    explicit PosixWritableFile(int fd) : fd_(fd) {}
    ~PosixWritableFile() override {
        // Close leaves -1 here; closing the old number again could hit a file opened since.
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    PosixWritableFile(const PosixWritableFile&) = delete;
    PosixWritableFile& operator=(const PosixWritableFile&) = delete;

    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            // The system may take only part of the data: if it takes 4 of 10 bytes, the loop goes
            // on with the 6 after them.
            const ssize_t n = write(fd_, data, size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }

    bool Sync() override { return fsync(fd_) == 0; }

    bool Close() override {
        const int fd = fd_;
        // Given up before the result is known, so the destructor does not close it again even when
        // close reports an error.
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<ReadableFile> OpenRead(const std::string& name) override {
        // Non-blocking so that a FIFO of that name cannot hang the open; it is refused below.
        const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        struct stat st {};
        // Checks the file that was opened, not the name, which could point elsewhere by now.
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return nullptr;
        }
        return std::make_unique<PosixReadableFile>(fd);
    }

    bool CreateEmpty(const std::string& name) override {
        // O_EXCL makes an existing name a failure, so a file already there is never emptied.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0 && close(fd) == 0;
    }

    std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                    const std::string& original) override {
        // Clears a leftover that would make O_EXCL fail. The result is not needed: a missing name
        // is fine, and anything that stays makes the open fail.
        unlink(name.c_str());
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            return nullptr;
        }
        // A private settings file must not become readable to others by being replaced.
        struct stat st {};
        // Without an original the mode from open stays. Otherwise fchmod sets the exact bits,
        // which the umask does not narrow: 0600 stays 0600.
        if (stat(original.c_str(), &st) == 0 && fchmod(fd, st.st_mode & 0777) != 0) {
            close(fd);
            unlink(name.c_str());
            return nullptr;
        }
        return std::make_unique<PosixWritableFile>(fd);
    }

    bool Rename(const std::string& from, const std::string& to) override {
        return rename(from.c_str(), to.c_str()) == 0;
    }

    bool Remove(const std::string& name) override { return unlink(name.c_str()) == 0; }

    bool MayWrite(const std::string& name) override {
        // AT_EACCESS asks for the effective user, the one that opening the file would be checked
        // against.
        return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
    }

    std::string ResolveLinks(const std::string& name) override {
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return name;
        }
        // realpath allocates the result with malloc, hence the deleter. It is null for a link
        // whose target is missing, and the name is then returned unresolved.
        const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(name.c_str(), nullptr),
                                                                   &std::free);
        return resolved ? std::string(resolved.get()) : name;
    }
};

} // namespace

FileSystem& LocalFileSystem() {
    static PosixFileSystem files;
    return files;
}
