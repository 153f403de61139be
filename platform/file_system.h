// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file operations on the local file system, behind an interface so that tests can make
// any single step fail. Names are passed to the system byte for byte.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    // Reads up to size bytes; returns how many, 0 at the end of the file, -1 on an error.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

class WritableFile {
public:
    virtual ~WritableFile() = default; // closes the file if Close was not called
    virtual bool Write(const char* data, std::size_t size) = 0;
    virtual bool Sync() = 0; // the data is on the disk when this returns true
    virtual bool Close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens a regular file for reading; null when that is not possible.
    virtual std::unique_ptr<ReadableFile> OpenRead(const std::string& name) = 0;
    // Creates an empty file, but only where nothing of that name exists yet.
    virtual bool CreateEmpty(const std::string& name) = 0;
    // Creates name afresh for writing; whatever had that name is removed first, never followed
    // through a link. The new file gets the permissions of original when that exists.
    virtual std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                            const std::string& original) = 0;
    // Atomically puts from in place of to.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Removes a file (a link itself, not what it points at).
    virtual bool Remove(const std::string& name) = 0;
    // Whether this process may write the file, as the system decides when it is opened.
    virtual bool MayWrite(const std::string& name) = 0;
    // The file a name finally refers to through symbolic links; the name itself when it is not
    // a link or its target cannot be found.
    virtual std::string ResolveLinks(const std::string& name) = 0;
};

// The real file system (POSIX calls).
FileSystem& LocalFileSystem();
