// SPDX-License-Identifier: GPL-3.0-or-later
// Remote-control macros as a client sends them, run by a clock on stand-in services: scripted
// file devices and a scripted disc of 14 tracks, with a list file and files of every kind in the
// current folder. Whatever the request, the macro ends with an answer, the current entry stays
// inside the list, the disc's position inside its order, and a macro that is not one of the
// three commands changes nothing.
#include "fuzz/check.h"
#include "fuzz/temp_folder.h"
#include "platform/control_protocol.h"
#include "tests/clock_services.h"
#include "tests/fake_cd_drive.h"
#include "tests/fake_media_files.h"

#include <cstdint>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One folder for the whole run with a list file and a file of every kind in it.
const std::string& Folder() {
    static TempFolder folder("control_macro_fuzz");
    static const bool made = [] {
        for (const char* name : {"a.wav", "b.mid", "c.avi", "d.mpg", "e.mp3", "list.m3u"})
            std::ofstream(folder.Path + "/" + name) << "a.wav\r\nb.mid\r\n#EXTM3U\r\n/abs.wav\r\n";
        return true;
    }();
    (void)made;
    return folder.Path;
}

// The decoder library the clock loads for an MP3 lies beside this program, instrumented like it:
// it must never leave the process, or the fuzzer would read its counters after they are gone.
void KeepDecoderLoaded() {
    static const bool kept = [] {
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        FUZZ_CHECK(length > 0);
        std::string folder(self, std::size_t(length));
        folder.resize(folder.rfind('/') + 1);
        return dlopen((folder + "mpegdll.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

// A clock on stand-in services with its scripted devices, which outlive it: its player closes
// the open device as it goes.
struct StandInClock {
    FakeFiles Files;
    FakeDrive Drive;
    ClockServicesFixture Services;
    TClock Clock{Services.Services()};
};

bool IsCommand(const std::vector<std::string>& lines) {
    if (lines.empty())
        return false;
    const std::string_view command = std::string_view(lines.front()).substr(0, 3);
    return command == "m3u" || command == "mmd" || command == "cda";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeepDecoderLoaded();
    const InFolder current(Folder());
    std::string_view line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\n'));
    const std::optional<TControlRequest> request = ParseControlRequest(line);
    if (!request || request->Kind != TControlRequest::TKind::Execute)
        return 0;

    StandInClock standIn;
    TClock& clock = standIn.Clock;
    FakeFiles& files = standIn.Files;
    FakeDrive& drive = standIn.Drive;
    drive.Tracks = 14;
    AddFakeFileDrivers(standIn.Services.media, files);
    standIn.Services.media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive));
    clock.CDPlayer().CheckCDAvailable();

    const std::vector<std::string> lines = SplitMacroLines(request->Text);
    const std::optional<std::string> error = clock.controlExecuteMacro(lines);
    const TPlaylistPlayer& media = clock.MediaPlayer();
    const TCDPlayer& cd = clock.CDPlayer();
    FUZZ_CHECK(media.Playlist().empty() || media.MediaIndex() < media.Playlist().size());
    FUZZ_CHECK(media.MediaPlayState() <= 3);
    FUZZ_CHECK(cd.OrderPos() >= 1 && cd.OrderPos() <= 99);
    FUZZ_CHECK(cd.CDPlayState() <= 2);
    if (!IsCommand(lines)) {
        FUZZ_CHECK(!error && clock.CurrentMode() == cmAlarm && media.Playlist().empty());
        FUZZ_CHECK(files.Log.empty() && drive.Log.empty());
    }
    // Whatever it did, the clock goes on ticking and following the players.
    for (int tick = 0; tick < 10; ++tick)
        clock.Timer1Timer();
    return 0;
}
