// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the settings file: reading them from a file, writing them back, and splitting
// an entry line into its key and values.
#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Streams the lines of a file one at a time. A line ends at CR, LF or CR LF; byte 26 ends the
// file. Lines may be of any length.
class LineReader {
public:
    explicit LineReader(ReadableFile& file);

    // The next line without its end; false when there is none left or reading failed.
    bool Next(std::string& line);

    bool Failed() const { return failed_; }

private:
    bool Fill();

    ReadableFile& file_;
    // Left uninitialised: every key read opens the file anew, and zeroing the buffer each time
    // cost more than reading a small file.
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool skipLf_ = false; // the last line ended at a CR, so an LF that follows belongs to it
    bool ended_ = false;
    bool failed_ = false;
};

// Writes lines with CR LF, gathering them into large writes. Once a write fails, all later
// ones count as failed.
class LineWriter {
public:
    explicit LineWriter(WritableFile& file) : file_(file) {}

    void Write(std::string_view line);
    bool Flush();

private:
    WritableFile& file_;
    std::string buffer_;
    bool ok_ = true;
};

struct EntryLine {
    std::string_view Key;
    std::string_view Value;
    std::string_view SecondValue;
};

// Three scans, each starting one past where the previous one stopped: the key up to the first
// "=", the value up to the next ",", the second value up to the next "=". Each also stops at
// the end of the line.
EntryLine SplitEntry(std::string_view line);

// An empty line or one that begins with "[" ends the body of a section.
bool EndsSection(std::string_view line);
