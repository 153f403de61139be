// SPDX-License-Identifier: GPL-3.0-or-later
// The real file system with one step of a save made to fail, to see that nothing half-written
// is left behind.
#pragma once

#include "platform/file_system.h"

// All calls go to the real file system except the chosen step, so a test can look at the disk
// afterwards for what the save left there.
class FailingFileSystem final : public FileSystem {
public:
    enum Step { kCreate, kWrite, kRename };
    explicit FailingFileSystem(Step step) : step_(step) {}

    std::unique_ptr<ReadableFile> OpenRead(const std::string& name) override {
        return real_.OpenRead(name);
    }
    bool CreateEmpty(const std::string& name) override { return real_.CreateEmpty(name); }
    std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                    const std::string& original) override {
        // Fails before the real file system is asked, so no replacement file comes into being.
        if (step_ == kCreate)
            return nullptr;
        std::unique_ptr<WritableFile> file = real_.CreateReplacement(name, original);
        // The replacement really exists by now, and the caller has to remove it after the failed
        // write. A null from the real file system is passed on unwrapped.
        if (file && step_ == kWrite)
            return std::make_unique<FailingWrite>(std::move(file));
        return file;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        // For kRename the real call is skipped, so both names stay as they were.
        return step_ != kRename && real_.Rename(from, to);
    }
    bool Remove(const std::string& name) override { return real_.Remove(name); }
    bool MayWrite(const std::string& name) override { return real_.MayWrite(name); }
    std::string ResolveLinks(const std::string& name) override { return real_.ResolveLinks(name); }

private:
    // Writes half of what it is given, then reports the disk full.
    class FailingWrite final : public WritableFile {
    public:
        explicit FailingWrite(std::unique_ptr<WritableFile> file) : file_(std::move(file)) {}
        bool Write(const char* data, std::size_t size) override {
            // Half is rounded down: of 7 bytes 3 are written, of 1 none. The real result does not
            // matter, as failure is reported either way.
            file_->Write(data, size / 2);
            return false;
        }
        bool Sync() override { return file_->Sync(); }
        bool Close() override { return file_->Close(); }

    private:
        // Owned here, so the real file goes with its wrapper.
        std::unique_ptr<WritableFile> file_;
    };

    Step step_;
    FileSystem& real_ = LocalFileSystem();
};
