// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for tests of the real ALSA mixer: one private sound server and one Qt event loop for
// the whole suite, and the sink back at full volume, unmuted, before each test.
#pragma once

#include "tests/pulse_server.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

// Extra controls for the test server: "chronella_lines" adds a single-channel "PCM" without a
// switch and a stereo line whose name is too long for the menu, both backed by the sink's own
// volume; "chronella_nomaster" has no "Master" but a "Headphone" switch and a "Speaker" volume,
// the sink's own; "chronella_dead" is a mixer whose sound server is not running.
inline const char* const PulseMixerControls = R"(
ctl.chronella_lines {
    type remap
    child { type pulse }
    map {
        "name='PCM Playback Volume'" { "name='Master Playback Volume'" { vindex.0 0 } }
        "name='Surround Channel Mixer Playback Volume'" {
            "name='Master Playback Volume'" { vindex.0 0 vindex.1 1 }
        }
    }
}
ctl.chronella_nomaster {
    type remap
    child { type pulse }
    remap {
        "name='Master Playback Switch'" "name='Headphone Playback Switch'"
        "name='Master Playback Volume'" "name='Speaker Playback Volume'"
    }
}
ctl.chronella_dead { type pulse server "unix:/nonexistent/native" }
)";

class PulseMixerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new PulseServer(PulseMixerControls);
        static int argc = 1;
        static char name[] = "chronella_test";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        delete server_;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->Running()) << server_->Log();
        server_->Pactl("set-sink-volume chronella 65536");
        server_->Pactl("set-sink-mute chronella 0");
    }

    // The sink's raw volume of the left and right channel.
    static std::pair<long, long> SinkVolume() {
        const std::string out = server_->Pactl("get-sink-volume chronella");
        const auto channel = [&](const char* label) {
            const auto at = out.find(label);
            return at == std::string::npos ? -1L : std::strtol(out.c_str() + at + 12, nullptr, 10);
        };
        return {channel("front-left: "), channel("front-right:")};
    }
    static bool SinkMuted() { return server_->Pactl("get-sink-mute chronella") == "Mute: yes\n"; }

    // Runs the event loop until `done` holds, for five seconds at most.
    static bool RunEventsUntil(const std::function<bool()>& done) {
        QTimer wake;
        wake.start(10);
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return done();
    }

    static inline PulseServer* server_ = nullptr;
    static inline QCoreApplication* app_ = nullptr;
};
