// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/alsa_errors.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(alsaErrors, "chronella.alsa", QtInfoMsg)

__attribute__((format(printf, 5, 6))) void
DebugOutput(const char* file, int line, const char* function, int error, const char* format, ...) {
    // Returns before any formatting while debug output is off, as it is by default, since
    // QtInfoMsg enables only info and above.
    if (!alsaErrors().isDebugEnabled())
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 511 bytes is cut, still null-terminated.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Error 0 carries no error code, so the colon and snd_strerror text are left out.
    qCDebug(alsaErrors, "%s:%d (%s) %s%s%s", file, line, function, text, error ? ": " : "",
            error ? snd_strerror(error) : "");
}

} // namespace

void RouteAlsaErrorsToDebugOutput() {
    snd_lib_error_set_handler(DebugOutput);
}
