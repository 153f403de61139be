// SPDX-License-Identifier: GPL-3.0-or-later
// When the tick runs. Every second of the wall clock starts with a tick, which draws the new
// second; while something on the window moves between seconds (a running stopwatch, a blinking
// editor), the tick also runs at every multiple of "TaskSpeed" counted from the second's start.
// The tick after a second's last step is the next second's first, so no step is ever more than
// "TaskSpeed" away and no second starts late. "TaskSpeed" 0 or less stops the tick.
#pragma once

#include <cstdint>

// Milliseconds after its time that a tick is aimed at. A timer never fires early by the clock it
// counts on, but the wall clock may run slightly ahead of that clock while a time
// synchronisation slews it (half a millisecond a second at most). The reading's millisecond is
// cut, not rounded, which only ever makes the tick later.
inline constexpr int kTickMargin = 1;

// The milliseconds between the steps of a second: "TaskSpeed" while something moves, a whole
// second at most; a whole second when nothing moves; 0 when the tick is stopped.
int TickStep(std::int32_t taskSpeed, bool somethingMoves);

// Milliseconds from a reading of the wall clock `millisecond` (0..999) into its second to the
// next tick, the margin included, for a step above 0.
int NextTickDelay(int millisecond, int step);

// The slow tick, which polls the players and starts the day's events, runs on the first tick at
// or after its time on the steady clock: this long after the first tick, then once a period. At
// 300 ms a tick that is the sixth tick, then every ninth.
inline constexpr int kFirstSlowTick = 1500;  // milliseconds
inline constexpr int kSlowTickPeriod = 2700; // milliseconds
