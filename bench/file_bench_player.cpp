// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one media file to the default audio output the way the clock's media player does, and
// returns when it has ended: MP3 through the MPEG player component and its decoder library,
// every other kind through the file devices.
//   file_bench_player FILE
#include "media/file_drivers.h"
#include "media/media_device.h"
#include "platform/gstreamer.h"
#include "players/mpeg_play.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <QCoreApplication>

namespace {

// The clock follows a playing file on its slow tick.
void WaitOneSlowTick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2700));
}

int PlayMpeg(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the position timer's event loop
    TMPEGPlayer player(CreateQtUiTimer);
    player.SetPathToDLL(MPEG_LIBRARY_DIR);
    try {
        player.LoadDecoder();
        player.SetStreamName(argv[1]);
        player.Open();
        player.Play();
    } catch (const TMPEGError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
    while (player.GetPlayerMode() == 3)
        WaitOneSlowTick();
    player.Close();
    player.UnloadDecoder();
    return 0;
}

int PlayFile(const char* file) {
    if (LoadGStreamerModule(GSTREAMER_MODULE) == nullptr) {
        std::fprintf(stderr, "GStreamer cannot start\n");
        return 1;
    }
    MediaSystem media;
    AddFileDrivers(media);
    TMediaPlayer player(media);
    player.FileName = file;
    try {
        player.Open();
    } catch (const EMediaError& error) {
        std::fprintf(stderr, "%s: %s\n", file, error.what());
        return 1;
    }
    player.Play();
    if (player.Error() != meOk) {
        std::fprintf(stderr, "%s: %s\n", file, player.ErrorMessage().data());
        return 1;
    }
    while (player.Mode() == mpPlaying)
        WaitOneSlowTick();
    return player.Mode() == mpStopped ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    const bool mpeg = file.size() > 4 && file.substr(file.size() - 4) == ".mp3";
    return mpeg ? PlayMpeg(argc, argv) : PlayFile(argv[1]);
}
