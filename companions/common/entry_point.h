// SPDX-License-Identifier: GPL-3.0-or-later
// The entries the clock looks up by name in a companion library: C linkage, no arguments,
// visible from the library while everything else stays hidden.
#pragma once

#define CHRONELLA_COMPANION_ENTRY extern "C" __attribute__((visibility("default"))) void
