// SPDX-License-Identifier: GPL-3.0-or-later
// A TClock on stand-in services, with a tick that moves the clock as the window's timer does.
#pragma once

#include "tests/clock_peer.h"
#include "tests/clock_services.h"

#include <gtest/gtest.h>

class ClockTest : public ::testing::Test, protected ClockServicesFixture {
protected:
    ClockTest() { clock.Set(2025, 3, 1, 9, 5, 7); }

    // Ticks 300 ms apart, as the window's timer runs them while something moves at the default
    // "TaskSpeed", each followed by what it left for the loop to run once it is over; what the
    // last one left to do.
    TTickResult Tick(int count = 1) {
        TTickResult result;
        for (int i = 0; i < count; ++i) {
            clock.Advance(300);
            ticking = true;
            result = app.Timer1Timer();
            ticking = false;
            timers.RunDue();
        }
        return result;
    }

    bool ticking = false; // inside the tick's handler

    TClock app{Services()};
};
