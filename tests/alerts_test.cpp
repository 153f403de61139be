// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fake_alert_services.h"
#include "timekeeping/alerts.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the alert functions against fakes that record what they are asked to do, and checks what
// gets through: a wave name cut to 254 characters, the answer to a power-off request, and no
// request for flags of 0.
TEST(PlayWaveAlert, NamesAreCutTo254Characters) {
    const struct {
        std::size_t Length;
        // Lengths 254 and 255 fix the limit from both sides: the first passes whole, the second
        // loses one character.
        std::size_t Passed;
    } cases[] = {{0, 0}, {12, 12}, {254, 254}, {255, 254}, {300, 254}};
    for (const auto& c : cases) {
        std::string name;
        for (std::size_t i = 0; i < c.Length; ++i)
            name += char('a' + i % 26);
        RecordingWavePlayer player;
        PlayWaveAlert(player, name);
        ASSERT_EQ(player.Played.size(), 1u);
        EXPECT_EQ(player.Played[0], name.substr(0, c.Passed)) << c.Length << " characters";
    }
}

TEST(ShutdownSystem, ReturnsWhetherThePowerOffWasAccepted) {
    for (bool accept : {true, false}) {
        CountingShutdown shutdown(accept);
        EXPECT_EQ(ShutdownSystem(shutdown), accept);
        EXPECT_EQ(shutdown.Requests, 1);
    }
}

TEST(ExitWindowsPrivileged, RequestsNothingWithoutTheShutdownFlag) {
    CountingShutdown shutdown;
    EXPECT_FALSE(ExitWindowsPrivileged(shutdown, 0));
    EXPECT_EQ(shutdown.Requests, 0);
}

} // namespace
