// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/prefwin/mixer_lines.h"

#include "audio/mixer.h"

#include <algorithm>

// Collects the names by asking the mixer for its destinations, picking one, and then reading that
// one's lines; without a device the list is empty.
std::vector<std::string> LockableLineNames(const Mixer& mixer) {
    constexpr int kMostLines = 20;
    std::vector<std::string> names;
    if (mixer.DeviceCount() < 1)
        return names;
    // When no destination has the wanted name, the lines of the first are listed, without
    // "MASTER".
    int destination = 0;
    for (int d = 0; d < mixer.DestinationCount(); ++d) {
        if (mixer.DestinationName(d) == "Volume Control") {
            destination = d;
            names.emplace_back("MASTER");
            break;
        }
    }
    // The limit counts lines alone, so with "MASTER" the list can hold 21 names.
    const int lines = std::min(mixer.LineCount(destination), kMostLines);
    for (int line = 0; line < lines; ++line) {
        std::string name = mixer.LineName(destination, line);
        names.push_back(name.size() > 10 ? mixer.LineShortName(destination, line) : name);
    }
    return names;
}
