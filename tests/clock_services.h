// SPDX-License-Identifier: GPL-3.0-or-later
// A TClock's outside services as stand-ins: a clock the test sets, a window that records, a
// recording tone service and wave player, a shut-down that only counts, a mixer in memory, a
// media system with no devices, timers that only fire when a test says so and a desktop that
// records its notices.
#pragma once

#include "app/clock/clock.h"
#include "media/media_device.h"
#include "tests/fake_alert_services.h"
#include "tests/fake_clock.h"
#include "tests/fake_desktop_notifier.h"
#include "tests/fake_mixer.h"
#include "tests/fake_sleep_services.h"
#include "tests/fake_ui_timer.h"
#include "tests/fake_window_host.h"
#include "timekeeping/bleep_int.h"

struct ClockServicesFixture {
    FakeClock clock;
    FakeWindowHost host;
    RecordingToneService tones;
    FakeTicks ticks;
    BleepInt bleep{&tones, nullptr, ticks, [] {}};
    RecordingWavePlayer wave;
    CountingShutdown shutdown;
    FakeMixer mixer = FakeMixer::WithVolumeControl(32768);
    MediaSystem media;
    RecordingNotifier notifier;
    RecordingNotifier spoken; // what a screen reader is given
    FakeWakeUpTimers wakeUps;
    RecordingSleep sleep;
    FakeTimers timers;

    TClockServices Services() {
        return {clock, host,           bleep,    wave,   shutdown,          mixer,
                media, timers.Maker(), notifier, spoken, wakeUps.Factory(), sleep};
    }
};
