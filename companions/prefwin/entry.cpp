// SPDX-License-Identifier: GPL-3.0-or-later
// "prefwin.so": the options dialog, shown modal inside the clock's own event loop. It edits
// "clock.ini" in the current folder, which the clock reads again when this returns.
#include "audio/alsa_mixer.h"
#include "companions/common/dialog_fit.h"
#include "companions/common/entry_point.h"
#include "companions/prefwin/mixer_lines.h"
#include "companions/prefwin/options_dialog.h"
#include "settings/ini_sys.h"

CHRONELLA_COMPANION_ENTRY runopt() {
    IniSetFileName("clock.ini");
    OptionsModel model;
    model.Read();
    AlsaMixer mixer;
    OptionsDialog dialog(model, LockableLineNames(mixer), ShownClockWindow());
    dialog.exec();
}
