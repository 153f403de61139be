// Stands in for the events runner library: each call of its entry adds a line to
// "eventrun.log" in the current folder, so a test can count the calls.
#include <cstdio>

extern "C" void eventrun() {
    if (std::FILE* log = std::fopen("eventrun.log", "a")) {
        std::fputs("eventrun\n", log);
        std::fclose(log);
    }
}
