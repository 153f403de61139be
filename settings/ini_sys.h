// The settings file: reads and writes single entries of an 8-bit key-and-value text file with
// sections. Nothing is cached; every call opens, scans and closes the file. Failures are never
// raised, only recorded in a one-byte last-error code:
//   0  read: the key was found
//   1  read, write: the settings file cannot be opened for reading (a write first creates it
//      empty where nothing of that name exists)
//   2  write: the temporary file cannot be created
//   3  write: an error while copying into the temporary file, flushing it to disk or closing it
//   4  no longer set: the old file is never deleted, the new one replaces it in one rename
//   5  read: the section or the key is not there; write: the rename into place failed
// A failed write leaves the settings file as it was.
#pragma once

#include <cstdint>
#include <string>

class FileSystem;

struct TIniEntry {
    std::string Value;
    std::string SecondValue;
};

// Sets the settings file used by all later calls, as given (no folder is added).
void IniSetFileName(const std::string& name);

// Reads the entry of key in section. Sets the last error to 0, 1 or 5. An empty or missing
// value reads as "?", except that both stay empty when the file cannot be opened.
TIniEntry IniReadValue(const std::string& section, const std::string& key);

// Writes key=value[,second] as the first line of section, dropping the key's old lines there and
// appending the section when it is missing. Sets the last error to 1, 2, 3 or 5 on a failure
// and leaves it unchanged on success.
void IniWriteValue(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& second);

// Returns the last error code and resets it to 0.
std::uint8_t IniLastError();

// The file operations used from now on; the local file system unless a test says otherwise.
void IniSetFileSystem(FileSystem& files);
