// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: reads and writes single entries of an 8-bit key-and-value text file with
// sections. Outside a load nothing is cached: every call opens, scans and closes the file. Within
// a load (IniLoadScope) the file is read once and all reads answer from that reading. Failures
// are never raised, only recorded in a one-byte last-error code:
//   0  read: the key was found
//   1  read, write: the settings file cannot be opened for reading (a write first creates it
//      empty where nothing of that name exists)
//   2  write: the temporary file cannot be created
//   3  write: an error while copying into the temporary file, flushing it to disk or closing it
//   4  write: the user may not write the settings file (it is never replaced then)
//   5  read: the section or the key is not there; write: the rename into place failed
// A failed write leaves the settings file as it was and no temporary file behind.
#pragma once

#include <cstdint>
#include <string>

class FileSystem;

struct TIniEntry {
    std::string Value;
    std::string SecondValue;
};

// A load of many settings: while one is open, the first read reads the whole file and every
// read answers from that reading, with the results reading the file each time would give, as
// nothing else writes the file during a load. A write within the load is seen by the reads after
// it. Loads may nest; the reading is dropped when the outermost one closes.
class IniLoadScope {
public:
    IniLoadScope();
    ~IniLoadScope();
    IniLoadScope(const IniLoadScope&) = delete;
    IniLoadScope& operator=(const IniLoadScope&) = delete;
};

// Sets the settings file used by all later calls, as given (no folder is added).
void IniSetFileName(const std::string& name);

// Reads the entry of key in section. Sets the last error to 0, 1 or 5. An empty or missing
// value reads as "?", except that both stay empty when the file cannot be opened.
TIniEntry IniReadValue(const std::string& section, const std::string& key);

// Writes key=value[,second] in place of the key's first line in section, dropping its other
// lines there; a key the section lacks goes first in it, and a missing section is appended. Sets
// the last error to 1 to 5 on a failure and leaves it unchanged on success.
void IniWriteValue(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& second);

// Returns the last error code and resets it to 0.
std::uint8_t IniLastError();

// The file operations used from now on; the local file system unless a test says otherwise.
void IniSetFileSystem(FileSystem& files);
