// SPDX-License-Identifier: GPL-3.0-or-later
// The client side of remote control: hands a request to a running clock and waits for its answer.
#pragma once

#include "platform/control_protocol.h"

#include <optional>
#include <string>

// Sends `request` to the server at `socket` and reads its answer. Null when no server answered
// within `timeoutMs` milliseconds, counted from the call.
std::optional<TControlAnswer> ControlCall(const std::string& socket, const TControlRequest& request,
                                          int timeoutMs);

// Runs the macro in the clock started from an executable of this name, waiting as long as the
// macro runs. Null when no clock runs, or none answers within 30 seconds.
std::optional<TControlAnswer> ExecuteInRunningClock(const std::string& macro);

// Brings up the window of the clock started from an executable of this name. False when no
// clock runs, or none answers within 30 seconds (it answers once a macro it runs has ended).
bool ShowRunningClock();

// Runs the macro in the running clock: 0 when it was processed, 1 with its error text on standard
// error. Null when no clock runs (or answers within 30 seconds).
std::optional<int> RunMacroInRunningClock(const std::string& macro);

// `chronella --send MACRO`: runs the macro in the clock started from an executable of this name
// and returns the exit status: 0 when it was processed, 1 with its error text on standard error,
// 2 with "no Chronella is running" when none runs (or answers within 30 seconds).
int SendMacroCommand(const std::string& macro);
