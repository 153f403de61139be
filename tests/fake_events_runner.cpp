// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the events runner library: each call of an entry adds a line to
// "eventrun.log" in the current folder, so a test can count the calls. Its one reminder with a
// time is "Team meeting" at 10:00 every day.
#include <cstdio>

namespace {

constexpr int kMeeting = 10 * 60; // minute of the day

void Log(const char* format, auto... values) {
    if (std::FILE* log = std::fopen("eventrun.log", "a")) {
        std::fprintf(log, format, values...);
        std::fclose(log);
    }
}

} // namespace

extern "C" void eventrun() {
    Log("eventrun\n");
}

extern "C" void eventrunsince(int year, int month, int day, int since) {
    Log("eventrunsince %04d-%02d-%02d %d\n", year, month, day, since);
}

extern "C" int eventnext(int, int, int, int after) {
    return after < kMeeting ? kMeeting : -1;
}

extern "C" void eventrunat(int year, int month, int day, int after, int upTo,
                           void (*shown)(void*, const char*, const char*), void* context,
                           int showWindow) {
    Log("eventrunat %04d-%02d-%02d %d %d %s\n", year, month, day, after, upTo,
        showWindow ? "window" : "notices");
    if (shown && after < kMeeting && kMeeting <= upTo)
        shown(context, "10:00", "Team meeting");
}
