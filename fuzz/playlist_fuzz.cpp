// SPDX-License-Identifier: GPL-3.0-or-later
// "playlist.tmp" and list files as the media player reads and plays them: the first byte picks
// which file the rest becomes and the buttons pressed after loading it; the player then works on
// scripted devices, with files of every kind beside the list. Whatever the text, the current
// entry stays inside the list, the state stays one of its four, and a list file's entries are
// what its lines say.
#include "fuzz/check.h"
#include "fuzz/temp_folder.h"
#include "media/media_device.h"
#include "players/media_player_host.h"
#include "players/mpeg_play.h"
#include "players/playlist_file.h"
#include "players/playlist_player.h"
#include "players/random.h"
#include "tests/fake_cd_drive.h"
#include "tests/fake_media_files.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Host final : MediaPlayerHost {
    bool MediaMode = false;
    bool InMediaPlayerMode() const override { return MediaMode; }
    void PrepareMediaPlayerMode() override {}
    void EnterMediaPlayerMode() override { MediaMode = true; }
    void DrawSmallDisplay(TClockTime, std::uint8_t) override {}
    void UpdateModeLabels() override {}
    void UpdateShutdownSymbol() override {}
    void ShowTrackCaption(std::string_view) override {}
    void RunPlaylistEditor() override {}
    void RequestShutdown() override {}
    void PlayerChanged() override {}
};

// One folder for the whole run, with a file of every kind in it.
const std::string& Folder() {
    static TempFolder folder("playlist_fuzz");
    static const bool made = [] {
        for (const char* name : {"a.wav", "b.mid", "c.avi", "d.mpg", "e.mp3", "f.MP2", "x.cda"})
            std::ofstream(folder.Path + "/" + name) << "not really";
        return true;
    }();
    (void)made;
    return folder.Path;
}

void Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
}

void CheckPlayer(const TPlaylistPlayer& player) {
    FUZZ_CHECK(player.Playlist().empty() || player.MediaIndex() < player.Playlist().size());
    FUZZ_CHECK(player.MediaPlayState() <= 3);
    const std::string_view name = player.CurrentMediaFileName();
    FUZZ_CHECK(player.Playlist().empty() ||
               name.size() <= player.Playlist()[player.MediaIndex()].size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = Folder();
    if (size == 0)
        return 0;
    const InFolder current(folder);
    const std::uint8_t buttons = data[0];
    ++data;
    --size;

    FakeFiles files;
    FakeDrive drive;
    MediaSystem media;
    AddFakeFileDrivers(media, files);
    media.AddDriver("cdaudio", std::make_shared<FakeCDDriver>(drive));
    TMediaPlayer component(media);
    TMPEGPlayer mpeg([]() -> std::unique_ptr<UiTimer> { return nullptr; });
    mpeg.SetPathToDLL(folder + "/no decoder here"); // MP3 plays fail as without the library
    TRandom random;
    Host host;
    TPlaylistPlayer player(component, mpeg, random, host);
    player.ApplySettings({bool(buttons & 1), std::uint8_t(buttons >> 5), bool(buttons & 2), true},
                         {std::uint8_t(buttons >> 2 & 1), "Normal"},
                         {std::uint8_t(buttons >> 3 & 3), bool(buttons & 4)});

    const auto press = [&](auto handler) {
        try {
            (player.*handler)();
        } catch (const EMediaError&) {
        } catch (const TMPEGError&) {
        }
        CheckPlayer(player);
    };

    if (buttons & 0x80) {
        // A list file handed over by remote control.
        Write("list.m3u", data, size);
        std::vector<std::string> lines;
        FUZZ_CHECK(ReadPlaylistFile("list.m3u", lines));
        const std::vector<std::string> entries = ListFileEntries(folder + "/list.m3u", lines);
        FUZZ_CHECK(entries.size() <= lines.size());
        for (const std::string& entry : entries)
            FUZZ_CHECK(entry.starts_with('/') && entry.find_first_of("\r\n") == std::string::npos);
        host.MediaMode = true;
        try {
            player.PlayListFile(folder + "/list.m3u");
        } catch (const EMediaError&) {
        } catch (const TMPEGError&) {
        }
        FUZZ_CHECK(player.Playlist() == entries);
    } else {
        Write("playlist.tmp", data, size);
        press(&TPlaylistPlayer::PlayerClick);
    }
    CheckPlayer(player);
    using Handler = void (TPlaylistPlayer::*)();
    const Handler handlers[] = {
        &TPlaylistPlayer::playbuttonClick,     &TPlaylistPlayer::nextbuttonClick,
        &TPlaylistPlayer::FollowMediaPlayback, &TPlaylistPlayer::RefreshMediaMode,
        &TPlaylistPlayer::prevbuttonClick,     &TPlaylistPlayer::pausebuttonClick,
        &TPlaylistPlayer::stopbuttonClick,     &TPlaylistPlayer::ejectbuttonClick};
    for (const Handler handler : handlers) {
        press(handler);
        files.Mode = mpStopped; // every file ends at once
        press(&TPlaylistPlayer::FollowMediaPlayback);
    }
    host.MediaMode = false;
    press(&TPlaylistPlayer::ReleaseMediaPlayer);
    return 0;
}
