// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_sys.h"

#include "platform/file_system.h"
#include "settings/ini_format.h"
#include "settings/ini_snapshot.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const TempFileName = "ini_____.tmp";

std::string FileName;
std::uint8_t LastError = 0;
FileSystem* Files = &LocalFileSystem();
int OpenLoads = 0;                     // load scopes open now
std::unique_ptr<IniSnapshot> Snapshot; // the one reading of the file in the open load

std::optional<TIniEntry> ToEntry(const std::optional<EntryLine>& line) {
    if (!line) {
        return std::nullopt;
    }
    return TIniEntry{std::string(line->Value), std::string(line->SecondValue)};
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
            return ToEntry(entry);
        }
    }
    return std::nullopt;
}

// What a read found: whether the file could be opened, and the entry when it was there.
struct TLookup {
    bool Opened;
    std::optional<TIniEntry> Entry;
};

TLookup LookUpInFile(const std::string& section, const std::string& key) {
    const std::unique_ptr<ReadableFile> file = Files->OpenRead(FileName);
    if (!file) {
        return {false, std::nullopt};
    }
    LineReader in(*file);
    return {true, FindEntry(in, "[" + section + "]", key)};
}

TLookup LookUpInLoad(const std::string& section, const std::string& key) {
    if (!Snapshot || Snapshot->Name() != FileName) {
        Snapshot = std::make_unique<IniSnapshot>(*Files, FileName);
    }
    return {Snapshot->Opened(), ToEntry(Snapshot->Find(section, key))};
}

// Copies the file with the entry in place of the key's first line within the section, dropping
// the key's other lines there, so a changed key keeps its place among the lines a user arranged.
// A key the section lacks goes directly below the header; a missing section is appended after an
// empty line.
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
    // The section's lines ahead of the key's, held until it is known whether the key is there.
    std::vector<std::string> ahead;
    bool written = false;
    bool ended = false; // `line` holds the line that ended the section
    while (inSection && !ended && in.Next(line)) {
        ended = EndsSection(line);
        if (ended) {
            break;
        }
        if (SplitEntry(line).Key != key) {
            if (written) {
                out.Write(line);
            } else {
                ahead.push_back(line);
            }
        } else if (!written) {
            for (const std::string& held : ahead) {
                out.Write(held);
            }
            ahead.clear();
            out.Write(entry);
            written = true;
        }
    }
    if (!written) {
        out.Write(entry);
        for (const std::string& held : ahead) {
            out.Write(held);
        }
    }
    if (ended) {
        out.Write(line);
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

IniLoadScope::IniLoadScope() {
    ++OpenLoads;
}

IniLoadScope::~IniLoadScope() {
    if (--OpenLoads == 0) {
        Snapshot.reset();
    }
}

void IniSetFileName(const std::string& name) {
    FileName = name;
}

TIniEntry IniReadValue(const std::string& section, const std::string& key) {
    const TLookup found = OpenLoads > 0 ? LookUpInLoad(section, key) : LookUpInFile(section, key);
    if (!found.Opened) {
        LastError = 1;
        return {};
    }
    LastError = found.Entry ? 0 : 5;
    TIniEntry result = found.Entry.value_or(TIniEntry{});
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
    Snapshot.reset(); // reads after this one see what it wrote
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
    // The rename needs only the folder's permission; a file the user may not write (made
    // read-only to keep its settings) must not be replaced all the same.
    if (!Files->MayWrite(target)) {
        LastError = 4;
        return;
    }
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
    // One rename, so that at every moment the settings file is either the old or the new one.
    if (!ok || !Files->Rename(temp, target)) {
        // A partial copy must not hold on to the disk space, the last free space on a full disk.
        Files->Remove(temp);
        LastError = ok ? 5 : 3;
    }
}

std::uint8_t IniLastError() {
    const std::uint8_t code = LastError;
    LastError = 0;
    return code;
}

void IniSetFileSystem(FileSystem& files) {
    Files = &files;
    Snapshot.reset();
}
