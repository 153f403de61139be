// SPDX-License-Identifier: GPL-3.0-or-later
// CUE sheets as the CD layer reads them: the first three bytes give the size of the BIN beside
// the sheet (little-endian, up to 16 MiB, made sparse), the rest is the sheet. A disc that opens
// must have a table of contents that holds together, go away while the door is open, and read
// the same when the door closes again.
#include "fuzz/check.h"
#include "fuzz/temp_folder.h"
#include "media/media_cd_source.h"

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool SameToc(const CdToc& a, const CdToc& b) {
    if (a.LeadOut != b.LeadOut || a.Tracks.size() != b.Tracks.size())
        return false;
    for (std::size_t i = 0; i < a.Tracks.size(); ++i)
        if (a.Tracks[i].Start != b.Tracks[i].Start || a.Tracks[i].Frames != b.Tracks[i].Frames)
            return false;
    return true;
}

void CheckToc(const CdToc& toc) {
    FUZZ_CHECK(!toc.Tracks.empty() && toc.Tracks.size() <= 99);
    std::int64_t end = toc.Tracks.front().Start;
    for (const CdTrack& track : toc.Tracks) {
        FUZZ_CHECK(track.Start >= 0 && track.Start == end && track.Frames > 0);
        end += track.Frames;
    }
    FUZZ_CHECK(end == toc.LeadOut);
}

void Put(const std::string& name, const std::uint8_t* data, std::size_t size, off_t length) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(write(fd, data, size) == ssize_t(size));
    FUZZ_CHECK(ftruncate(fd, length) == 0);
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    static const TempFolder folder("cue_fuzz");
    const std::string cue = folder.Path + "/disc.cue";
    const off_t binSize = data[0] | data[1] << 8 | data[2] << 16;
    Put(folder.Path + "/disc.bin", nullptr, 0, binSize);
    Put(cue, data + 3, size - 3, off_t(size - 3));

    const std::unique_ptr<CdSource> disc = OpenCdImage(cue);
    if (!disc)
        return 0;
    const std::optional<CdToc> toc = disc->ReadToc();
    FUZZ_CHECK(toc.has_value() && !disc->DoorOpen());
    CheckToc(*toc);
    FUZZ_CHECK(disc->SetDoor(true) == meOk && disc->DoorOpen() && !disc->ReadToc());
    FUZZ_CHECK(disc->SetDoor(false) == meOk && !disc->DoorOpen());
    const std::optional<CdToc> again = disc->ReadToc();
    FUZZ_CHECK(again && SameToc(*again, *toc));
    return 0;
}
