// SPDX-License-Identifier: GPL-3.0-or-later
// A TClock on stand-in services, with a tick that moves the clock as the window's timer does.
#pragma once

#include "tests/clock_services.h"

#include <gtest/gtest.h>

class ClockTest : public ::testing::Test, protected ClockServicesFixture {
protected:
    ClockTest() { clock.Set(2025, 3, 1, 9, 5, 7); }

    // Ticks 300 ms apart, as the window's timer runs them.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(300);
            app.Timer1Timer();
        }
    }

    TClock app{Services()};
};
