// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_cd_source.h"

#include "media/cue_sheet_check.h"
#include "platform/file_readable.h"

#include <algorithm>
#include <cdio/cdio.h>
#include <cdio/mmc_hl_cmds.h>

namespace {

// Reads a disc's table of contents through libcdio and offers it as a CdSource, from a drive or a
// CUE sheet. Both paths go through TocOf, which turns an open handle into a checked table or
// nothing. An image keeps only the table and closes its handle, so its door just drops or rereads
// that table; a drive holds its handle and reads the table afresh on each request. The open
// functions silence the library before any handle is opened.
struct CdioCloser {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

std::optional<CdToc> TocOf(CdIo_t* cdio) {
    const int first = cdio_get_first_track_num(cdio);
    const int count = cdio_get_num_tracks(cdio);
    // The last track number is bounded too, first 5 with count 3 giving 7, so the casts to track_t
    // below lose nothing.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count < 1 || first < 1 ||
        first + count - 1 > CDIO_CD_MAX_TRACKS) {
        return std::nullopt;
    }
    CdToc toc{{}, cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK)};
    // Starting at -1 accepts a first track at sector 0 yet refuses every negative start.
    std::int32_t previous = -1;
    for (int track = first; track < first + count; ++track) {
        const std::int32_t start = cdio_get_track_lsn(cdio, track_t(track));
        if (start <= previous) { // also CDIO_INVALID_LSN, which is negative
            return std::nullopt;
        }
        toc.Tracks.push_back(
            {start, 0, cdio_get_track_format(cdio, track_t(track)) == TRACK_FORMAT_AUDIO});
        previous = start;
    }
    // A lead-out beyond the last start, with the rising starts above, gives every track at least
    // one frame.
    if (toc.LeadOut <= previous || std::none_of(toc.Tracks.begin(), toc.Tracks.end(),
                                                [](const CdTrack& t) { return t.Audio; })) {
        return std::nullopt;
    }
    // Lengths need the following start, hence a second pass: starts 0 and 15000 with lead-out
    // 40000 give 15000 and 25000 frames.
    for (std::size_t i = 0; i < toc.Tracks.size(); ++i) {
        const auto end = i + 1 < toc.Tracks.size() ? toc.Tracks[i + 1].Start : toc.LeadOut;
        toc.Tracks[i].Frames = end - toc.Tracks[i].Start;
    }
    return toc;
}

std::optional<CdToc> ReadImage(const std::string& cuePath) {
    if (!CdLibraryTakesCueSheet(cuePath)) {
        return std::nullopt;
    }
    const CdioHandle cdio(cdio_open_cue(cuePath.c_str()));
    return cdio ? TocOf(cdio.get()) : std::nullopt;
}

class CdImage final : public CdSource {
public:
    CdImage(std::string cuePath, CdToc toc) : cuePath_(std::move(cuePath)), toc_(std::move(toc)) {}

    bool DoorOpen() override { return doorOpen_; }
    // Closing reports success even when the image can no longer be read; the table is then empty,
    // which callers see as no disc.
    TMediaError SetDoor(bool open) override {
        doorOpen_ = open;
        toc_ = open ? std::nullopt : ReadImage(cuePath_);
        return meOk;
    }
    std::optional<CdToc> ReadToc() override { return toc_; }
    std::unique_ptr<CdAudioReader> OpenAudioReader() override {
        return toc_ ? OpenCdImageReader(cuePath_) : nullptr;
    }

private:
    std::string cuePath_;
    std::optional<CdToc> toc_; // read when the door closes
    bool doorOpen_ = false;
};

class CdDrive final : public CdSource {
public:
    CdDrive(std::string device, CdioHandle cdio)
        : device_(std::move(device)), cdio_(std::move(cdio)) {}

    // Only the answer 1 means open, so an error code from the drive counts as closed.
    bool DoorOpen() override { return cdio_ && mmc_get_tray_status(cdio_.get()) == 1; }
    TMediaError SetDoor(bool open) override {
        if (!cdio_) {
            Reopen();
        }
        if (!cdio_) {
            return meHardware;
        }
        const auto result = open ? mmc_eject_media(cdio_.get()) : mmc_close_tray(cdio_.get());
        return result == DRIVER_OP_SUCCESS ? meOk : meHardware;
    }
    std::optional<CdToc> ReadToc() override {
        // A handle keeps the first table of contents it read, so a new disc needs a new one.
        if (!cdio_ || cdio_get_media_changed(cdio_.get()) != 0) {
            Reopen();
        }
        if (!cdio_ || DoorOpen()) {
            return std::nullopt;
        }
        return TocOf(cdio_.get());
    }
    std::unique_ptr<CdAudioReader> OpenAudioReader() override {
        return OpenCdParanoiaReader(device_);
    }

private:
    // A failed open leaves the handle null, and the next door command or table read tries again.
    void Reopen() { cdio_.reset(cdio_open(device_.c_str(), DRIVER_DEVICE)); }

    std::string device_;
    CdioHandle cdio_; // null while the drive cannot be opened
};

} // namespace

std::unique_ptr<CdSource> OpenCdDrive(const std::string& device) {
    SilenceCdLibrary();
    std::string path = device;
    if (path.empty()) {
        char* found = cdio_get_default_device(nullptr);
        if (found == nullptr) {
            return nullptr;
        }
        // Copied first, because the library's string must go back through cdio_free.
        path = found;
        cdio_free(found);
    }
    CdioHandle cdio(cdio_open(path.c_str(), DRIVER_DEVICE));
    if (!cdio) {
        return nullptr;
    }
    return std::make_unique<CdDrive>(path, std::move(cdio));
}

std::unique_ptr<CdSource> OpenCdImage(const std::string& cuePath) {
    SilenceCdLibrary();
    auto toc = ReadImage(cuePath);
    if (!toc) {
        return nullptr;
    }
    return std::make_unique<CdImage>(cuePath, std::move(*toc));
}

// Checks run from the most specific reason to the least, ending in a trial open whose result is
// discarded.
std::string CdImageProblem(const std::string& cuePath) {
    if (std::string reason = WhyUnreadable(cuePath); !reason.empty())
        return reason;
    // libcdio reads the BIN named as the sheet with "cue" at its end made "bin" ("CUE" made
    // "BIN").
    const std::size_t stem = cuePath.size() - std::min<std::size_t>(cuePath.size(), 3);
    const std::string_view ending = std::string_view(cuePath).substr(stem);
    const bool named = ending == "cue" || ending == "CUE";
    if (named) {
        // For "disc.cue" the stem is 5 characters long, giving "disc.bin".
        const std::string bin = cuePath.substr(0, stem) + (ending == "cue" ? "bin" : "BIN");
        if (std::string reason = WhyUnreadable(bin); !reason.empty())
            return "no BIN file beside it: " + bin + ": " + reason;
    }
    if (!OpenCdImage(cuePath))
        return named ? "not a CUE sheet of a disc with audio tracks"
                     : "the name of a CUE sheet ends in .cue";
    return {};
}
