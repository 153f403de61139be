// SPDX-License-Identifier: GPL-3.0-or-later
// ALSA prints its own error lines ("cannot find card '0'", ...) to the terminal; on a machine
// without sound that is expected and says nothing a user could act on. They go to the debug
// category "chronella.alsa" instead, off unless asked for:
//   QT_LOGGING_RULES="chronella.alsa.debug=true" chronella
#pragma once

// Installs the handler; safe to call any number of times, before the first ALSA call.
void RouteAlsaErrorsToDebugOutput();
