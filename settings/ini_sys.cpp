#include "settings/ini_sys.h"

#include "platform/file_system.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

const char* const TempFileName = "ini_____.tmp";
constexpr std::size_t ChunkSize = 64 * 1024;
constexpr char EndOfFile = 26;

std::string FileName;
std::uint8_t LastError = 0;
FileSystem* Files = &LocalFileSystem();

// Streams the lines of a file one at a time. A line ends at CR, LF or CR LF; byte 26 ends the
// file. Lines may be of any length.
class LineReader {
public:
    explicit LineReader(ReadableFile& file) : file_(file), buffer_(ChunkSize) {}

    // The next line without its end; false when there is none left or reading failed.
    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        while (!ended_) {
            if (pos_ == end_ && !Fill()) {
                break;
            }
            if (skipLf_) {
                skipLf_ = false;
                if (buffer_[pos_] == '\n') {
                    ++pos_;
                    continue;
                }
            }
            const char* begin = buffer_.data() + pos_;
            const char* stop = std::find_if(begin, begin + (end_ - pos_), [](char c) {
                return c == '\r' || c == '\n' || c == EndOfFile;
            });
            line.append(begin, stop);
            any = any || stop != begin;
            pos_ = std::size_t(stop - buffer_.data());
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

    bool Failed() const { return failed_; }

private:
    bool Fill() {
        const std::ptrdiff_t n = file_.Read(buffer_.data(), buffer_.size());
        if (n <= 0) {
            ended_ = true;
            failed_ = n < 0;
            return false;
        }
        pos_ = 0;
        end_ = std::size_t(n);
        return true;
    }

    ReadableFile& file_;
    std::vector<char> buffer_;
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

    void Write(std::string_view line) {
        buffer_.append(line).append("\r\n");
        if (buffer_.size() >= ChunkSize) {
            Flush();
        }
    }

    bool Flush() {
        ok_ = ok_ && file_.Write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok_;
    }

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
EntryLine SplitEntry(std::string_view line) {
    const auto stopAt = [line](char c, std::size_t from) {
        return std::min(line.find(c, from), line.size());
    };
    const auto next = [line](std::size_t stop) { return std::min(stop + 1, line.size()); };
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

std::optional<TIniEntry> FindEntry(LineReader& in, const std::string& header,
                                   const std::string& key) {
    std::string line;
    bool inSection = false;
    while (!inSection && in.Next(line)) {
        inSection = line == header;
    }
    while (inSection && in.Next(line) && !EndsSection(line)) {
        const EntryLine entry = SplitEntry(line);
        if (entry.Key == key) {
            return TIniEntry{std::string(entry.Value), std::string(entry.SecondValue)};
        }
    }
    return std::nullopt;
}

// Copies the file with entry as the first line of the section, dropping the key's other lines
// within the section; a missing section is appended after an empty line.
bool CopyWithEntry(LineReader& in, LineWriter& out, const std::string& header,
                   const std::string& key, const std::string& entry) {
    std::string line;
    bool inSection = false;
    while (!inSection && in.Next(line)) {
        out.Write(line);
        inSection = line == header;
    }
    if (!inSection) {
        out.Write("");
        out.Write(header);
    }
    out.Write(entry);
    while (inSection && in.Next(line)) {
        if (EndsSection(line)) {
            out.Write(line);
            break;
        }
        if (SplitEntry(line).Key != key) {
            out.Write(line);
        }
    }
    while (in.Next(line)) {
        out.Write(line);
    }
    return out.Flush() && !in.Failed();
}

std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

} // namespace

void IniSetFileName(const std::string& name) {
    FileName = name;
}

TIniEntry IniReadValue(const std::string& section, const std::string& key) {
    const std::unique_ptr<ReadableFile> file = Files->OpenRead(FileName);
    if (!file) {
        LastError = 1;
        return {};
    }
    LineReader in(*file);
    std::optional<TIniEntry> found = FindEntry(in, "[" + section + "]", key);
    LastError = found ? 0 : 5;
    TIniEntry result = found.value_or(TIniEntry{});
    if (result.Value.empty()) {
        result.Value = "?";
    }
    if (result.SecondValue.empty()) {
        result.SecondValue = "?";
    }
    return result;
}

void IniWriteValue(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& second) {
    std::unique_ptr<ReadableFile> source = Files->OpenRead(FileName);
    if (!source) {
        Files->CreateEmpty(FileName);
        source = Files->OpenRead(FileName);
    }
    if (!source) {
        LastError = 1;
        return;
    }
    // Through a symbolic link the file it points at is replaced, in its own folder, so the link
    // stays and the rename never crosses file systems.
    const std::string target = Files->ResolveLinks(FileName);
    const std::string temp = FolderOf(target) + TempFileName;
    const std::unique_ptr<WritableFile> out = Files->CreateReplacement(temp, target);
    if (!out) {
        LastError = 2;
        return;
    }
    LineReader in(*source);
    LineWriter writer(*out);
    const std::string entry = key + "=" + value + (second.empty() ? "" : "," + second);
    bool ok = CopyWithEntry(in, writer, "[" + section + "]", key, entry) && out->Sync();
    ok = out->Close() && ok;
    if (!ok) {
        LastError = 3;
        return;
    }
    // One rename, so that at every moment the settings file is either the old or the new one.
    if (!Files->Rename(temp, target)) {
        LastError = 5;
    }
}

std::uint8_t IniLastError() {
    const std::uint8_t code = LastError;
    LastError = 0;
    return code;
}

void IniSetFileSystem(FileSystem& files) {
    Files = &files;
}
