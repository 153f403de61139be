// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a companion library: its one entry, named by COMPANION_ENTRY, reports the call
// to the test program that loaded it. Built without COMPANION_ENTRY it has no entry at all.
extern "C" void CompanionProbe(const char* entry) __attribute__((weak));

#ifdef COMPANION_ENTRY
extern "C" __attribute__((visibility("default"))) void COMPANION_ENTRY() {
    if (CompanionProbe)
        CompanionProbe(__func__);
}
#endif
