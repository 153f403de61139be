// SPDX-License-Identifier: GPL-3.0-or-later
// Files held in memory behind the file-system interface, so a fuzz run writes no disk. Reads
// hand out small pieces, as the system may, so that line ends split across reads are met.
#pragma once

#include "platform/file_system.h"

#include <algorithm>
#include <map>
#include <string>

class MemoryFileSystem final : public FileSystem {
public:
    std::map<std::string, std::string> Files;

    std::unique_ptr<ReadableFile> OpenRead(const std::string& name) override {
        const auto file = Files.find(name);
        if (file == Files.end())
            return nullptr;
        return std::make_unique<Reader>(file->second);
    }
    bool CreateEmpty(const std::string& name) override {
        return Files.emplace(name, std::string()).second;
    }
    std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                    const std::string&) override {
        Files[name].clear();
        return std::make_unique<Writer>(Files[name]);
    }
    bool Rename(const std::string& from, const std::string& to) override {
        const auto file = Files.find(from);
        if (file == Files.end())
            return false;
        std::string data = std::move(file->second);
        Files.erase(file);
        Files[to] = std::move(data);
        return true;
    }
    bool Remove(const std::string& name) override { return Files.erase(name) != 0; }
    bool MayWrite(const std::string&) override { return true; }
    std::string ResolveLinks(const std::string& name) override { return name; }

private:
    struct Reader final : ReadableFile {
        explicit Reader(std::string data) : Data(std::move(data)) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override {
            const std::size_t n = std::min({size, Data.size() - At, std::size_t(4093)});
            std::copy_n(Data.data() + At, n, buffer);
            At += n;
            return std::ptrdiff_t(n);
        }
        std::string Data;
        std::size_t At = 0;
    };
    // Writes straight into the map's entry, which stays in place until a rename moves it.
    struct Writer final : WritableFile {
        explicit Writer(std::string& data) : Data(data) {}
        bool Write(const char* data, std::size_t size) override {
            Data.append(data, size);
            return true;
        }
        bool Sync() override { return true; }
        bool Close() override { return true; }
        std::string& Data;
    };
};
