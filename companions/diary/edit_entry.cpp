// SPDX-License-Identifier: GPL-3.0-or-later
// "diarywin.so": the events editor, shown modal inside the clock's own event loop.
#include "companions/common/dialog_fit.h"
#include "companions/common/entry_point.h"
#include "companions/diary/reminders_editor.h"

CHRONELLA_COMPANION_ENTRY runeditevents() {
    RemindersEditor editor(ShownClockWindow());
    editor.exec();
}
