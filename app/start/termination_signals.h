// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT end the program the normal way: the handler runs on the event loop, not
// inside the signal, so the window closes and the clock's destruction handler runs.
#pragma once

#include <functional>

void CloseOnTerminationSignals(std::function<void()> close);
