// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_format.h"

#include <algorithm>

namespace {

// Size of the reader's buffer, and the amount of gathered text at which the writer passes it on.
constexpr std::size_t ChunkSize = 64 * 1024;
constexpr char EndOfFile = 26;

} // namespace

LineReader::LineReader(ReadableFile& file)
    : file_(file), buffer_(std::make_unique_for_overwrite<char[]>(ChunkSize)) {}

// A line may span several chunks, so its pieces are appended until an end is met. `any` tells a
// last line without an end from no line at all: "a\n" yields one line, not two.
bool LineReader::Next(std::string& line) {
    line.clear();
    bool any = false;
    while (!ended_) {
        if (pos_ == end_ && !Fill()) {
            break;
        }
        // The flag outlives both the call and the chunk, so a CR LF split between two reads still
        // counts as one end.
        if (skipLf_) {
            skipLf_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        const char* begin = buffer_.get() + pos_;
        const char* stop = std::find_if(begin, begin + (end_ - pos_), [](char c) {
            return c == '\r' || c == '\n' || c == EndOfFile;
        });
        line.append(begin, stop);
        any = any || stop != begin;
        pos_ = std::size_t(stop - buffer_.get());
        if (pos_ == end_) {
            continue;
        }
        const char c = buffer_[pos_++];
        if (c == EndOfFile) {
            ended_ = true;
            return any;
        }
        skipLf_ = c == '\r';
        return true;
    }
    return any;
}

bool LineReader::Fill() {
    const std::ptrdiff_t n = file_.Read(buffer_.get(), ChunkSize);
    // After an error Next still returns the text gathered so far as a line, so only Failed() tells
    // a broken read from the end of the file.
    if (n <= 0) {
        ended_ = true;
        failed_ = n < 0;
        return false;
    }
    pos_ = 0;
    end_ = std::size_t(n);
    return true;
}

void LineWriter::Write(std::string_view line) {
    buffer_.append(line).append("\r\n");
    if (buffer_.size() >= ChunkSize) {
        Flush();
    }
}

// Must be called after the last Write, as text below ChunkSize is otherwise still held. After a
// failure the buffer is emptied all the same, so it doesn't grow.
bool LineWriter::Flush() {
    ok_ = ok_ && file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok_;
}

EntryLine SplitEntry(std::string_view line) {
    const auto stopAt = [line](char c, std::size_t from) {
        return std::min(line.find(c, from), line.size());
    };
    // Capped at the line's length, because substr throws when it starts beyond the end.
    const auto next = [line](std::size_t stop) { return std::min(stop + 1, line.size()); };
    // "Repeat=On,3" stops at 6, 9 and 11, giving "Repeat", "On" and "3". The results are views,
    // valid only as long as the text behind `line`.
    const std::size_t keyEnd = stopAt('=', 0);
    const std::size_t valueStart = next(keyEnd);
    const std::size_t valueEnd = stopAt(',', valueStart);
    const std::size_t secondStart = next(valueEnd);
    const std::size_t secondEnd = stopAt('=', secondStart);
    return {line.substr(0, keyEnd), line.substr(valueStart, valueEnd - valueStart),
            line.substr(secondStart, secondEnd - secondStart)};
}

bool EndsSection(std::string_view line) {
    return line.empty() || line.front() == '[';
}
