// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cd_audio_reader.h"

#include "media/cue_sheet_check.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cstdio>
#include <cstring>

namespace {

struct CdioCloser {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

class CdImageReader final : public CdAudioReader {
public:
    explicit CdImageReader(CdioHandle cdio) : cdio_(std::move(cdio)) {}

    // libcdio reports a sector missing from the BIN only when it is the first one asked for,
    // and a read the BIN ends inside succeeds with what there is. So the whole run is read at
    // once and its last sector alone confirms that the BIN holds all of it; where it does not,
    // sector by sector finds where the BIN ends. A sector cut short reads as silence where it
    // is cut; in a run read whole only the last sector can be.
    int Read(std::int32_t frame, int count, std::uint8_t* out) override {
        if (count <= 0) {
            return 0;
        }
        std::uint8_t* last = out + std::size_t(count - 1) * CdSectorBytes;
        std::memset(last, 0, CdSectorBytes);
        if (ReadSectors(frame, count, out) && ReadSectors(frame + count - 1, 1, last)) {
            return count;
        }
        for (int i = 0; i < count; ++i) {
            std::uint8_t* sector = out + std::size_t(i) * CdSectorBytes;
            std::memset(sector, 0, CdSectorBytes);
            if (!ReadSectors(frame + i, 1, sector)) {
                return i;
            }
        }
        return count;
    }

private:
    bool ReadSectors(std::int32_t frame, int count, std::uint8_t* out) {
        return cdio_read_audio_sectors(cdio_.get(), out, frame, std::uint32_t(count)) ==
               DRIVER_OP_SUCCESS;
    }

    CdioHandle cdio_;
};

// What paranoia reported while it read the current sector, on the reading thread.
thread_local bool ReadFailed = false;
thread_local bool Skipped = false;

void NoteParanoiaEvent(long, paranoia_cb_mode_t event) {
    ReadFailed = ReadFailed || event == PARANOIA_CB_READERR;
    Skipped = Skipped || event == PARANOIA_CB_SKIP;
}

// Paranoia rereads and compares until a sector reads alike, and after its retries gives its
// best guess, so a scratch costs at most a short glitch. A sector the drive could not read at
// all and that paranoia then gave up on counts as unreadable: the disc or drive has gone.
class CdParanoiaReader final : public CdAudioReader {
public:
    CdParanoiaReader(CdioHandle cdio, cdrom_drive_t* drive, cdrom_paranoia_t* paranoia)
        : cdio_(std::move(cdio)), drive_(drive), paranoia_(paranoia) {}
    ~CdParanoiaReader() override {
        cdio_paranoia_free(paranoia_);
        cdio_cddap_close_no_free_cdio(drive_);
    }
    CdParanoiaReader(const CdParanoiaReader&) = delete;
    CdParanoiaReader& operator=(const CdParanoiaReader&) = delete;

    int Read(std::int32_t frame, int count, std::uint8_t* out) override {
        if (frame != next_) {
            cdio_paranoia_seek(paranoia_, frame, SEEK_SET);
        }
        next_ = frame + count;
        for (int i = 0; i < count; ++i) {
            ReadFailed = Skipped = false;
            const std::int16_t* sector =
                cdio_paranoia_read_limited(paranoia_, NoteParanoiaEvent, Retries);
            if (sector == nullptr || (ReadFailed && Skipped)) {
                next_ = -1;
                return i;
            }
            std::memcpy(out + std::size_t(i) * CdSectorBytes, sector, CdSectorBytes);
        }
        return count;
    }

private:
    // Retries of a sector that does not read alike twice before paranoia gives its best guess.
    static constexpr int Retries = 20;

    CdioHandle cdio_;
    cdrom_drive_t* drive_;
    cdrom_paranoia_t* paranoia_;
    std::int32_t next_ = -1; // where paranoia reads on, -1 before the first read
};

} // namespace

void SilenceCdLibrary() {
    static const auto previous = cdio_log_set_handler([](cdio_log_level_t, const char*) {});
    (void)previous;
}

std::unique_ptr<CdAudioReader> OpenCdImageReader(const std::string& cuePath) {
    SilenceCdLibrary();
    // The sheet may have changed since its track list was read.
    if (!CdLibraryTakesCueSheet(cuePath)) {
        return nullptr;
    }
    CdioHandle cdio(cdio_open_cue(cuePath.c_str()));
    if (!cdio) {
        return nullptr;
    }
    return std::make_unique<CdImageReader>(std::move(cdio));
}

std::unique_ptr<CdAudioReader> OpenCdParanoiaReader(const std::string& source) {
    SilenceCdLibrary();
    CdioHandle cdio(cdio_open(source.c_str(), DRIVER_UNKNOWN));
    if (!cdio) {
        return nullptr;
    }
    cdrom_drive_t* drive = cdio_cddap_identify_cdio(cdio.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (drive == nullptr) {
        return nullptr;
    }
    cdrom_paranoia_t* paranoia = nullptr;
    if (cdio_cddap_open(drive) != 0 || (paranoia = cdio_paranoia_init(drive)) == nullptr) {
        cdio_cddap_close_no_free_cdio(drive);
        return nullptr;
    }
    cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    return std::make_unique<CdParanoiaReader>(std::move(cdio), drive, paranoia);
}
