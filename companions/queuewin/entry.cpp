// SPDX-License-Identifier: GPL-3.0-or-later
// "queuewin.so": the playlist editor, shown modal inside the clock's own event loop.
#include "companions/common/dialog_fit.h"
#include "companions/common/entry_point.h"
#include "companions/queuewin/playlist_dialog.h"

CHRONELLA_COMPANION_ENTRY openplaylist() {
    PlaylistDialog dialog(ShownClockWindow());
    dialog.exec();
}
