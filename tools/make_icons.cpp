// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon at the given sizes as FOLDER/NxN/apps/chronella.png, the layout of
// an icon theme.
//   make_icons FOLDER SIZE...
#include "app/window/window_icon.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fputs("usage: make_icons FOLDER SIZE...\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QString("%1/%2x%2/apps").arg(argv[1]).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !ProgramIconImage(size).save(folder + "/chronella.png", "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write the %s pixel icon into %s\n", argv[i],
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
