// SPDX-License-Identifier: GPL-3.0-or-later
// The clock that reads back what the options dialog writes: its own LoadSettings on stand-in
// services, over "clock.ini" in the current folder. The one place the companion tests reach
// into the clock.
#pragma once

#include "tests/clock_services.h"

struct ClockSettingsReader : ClockServicesFixture {
    ClockSettingsReader() { app.VolumeBar().BuildVolumeMenu(); }
    TClock& Load() {
        app.LoadSettings();
        return app;
    }
    TClock app{Services()};
};
