// The client side of remote control: hands a request to a running clock and waits for its answer.
#pragma once

#include "platform/control_protocol.h"

#include <optional>
#include <string>

// Sends `request` to the server at `socket` and reads its answer. Null when no server answered
// within `timeoutMs` milliseconds, counted from the call.
std::optional<TControlAnswer> ControlCall(const std::string& socket, const TControlRequest& request,
                                          int timeoutMs);

// Runs the macro in the clock started from an executable of this name. Null when no clock
// answered within about a second.
std::optional<TControlAnswer> ExecuteInRunningClock(const std::string& macro);

// `chronella --send MACRO`: runs the macro in the clock started from an executable of this name
// and returns the exit status: 0 when it was processed, 1 with its error text on standard error,
// 2 with "no Chronella is running" when no clock answers within about a second.
int SendMacroCommand(const std::string& macro);
