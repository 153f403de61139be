// The options dialog, the playlist editor, the events editor and the events runner live in
// libraries of their own, loaded only for the moment of use. While one runs its own event loop
// the tick goes on nested inside the call, so the face is not updated for the duration. The
// window may be hidden in the notification area or brought back from it while a dialog is open
// (the tray's menu offers "Options" and "Edit Events"): afterwards the face goes on exactly when
// the window is shown.
#include "app/clock.h"
#include "platform/dynamic_library.h"
#include "platform/window_host.h"

#include <string>

bool TClock::CallCompanion(const char* library, const char* entry,
                           const std::function<void()>& afterCall) {
    const std::unique_ptr<DynamicLibrary> loaded = DynamicLibrary::Open(library);
    const std::string file = LibraryFileName(library);
    if (!loaded) {
        services_.Host.ShowMessage("Chronella could not load the library \"" + file + "\".");
        return false;
    }
    auto* call = reinterpret_cast<void (*)()>(loaded->Entry(entry));
    if (!call) {
        services_.Host.ShowMessage("The library \"" + file + "\" has no entry \"" + entry + "\".");
        return false;
    }
    call();
    if (afterCall)
        afterCall();
    return true;
}

void TClock::FaceUpdatesFollowWindow() {
    FaceUpdatesEnabled = services_.Host.WindowShown();
}

void TClock::optionbutonClick() {
    FaceUpdatesEnabled = false;
    UpdateModeLabels();
    // The dialog has written every change to "clock.ini" by the time it returns.
    CallCompanion("prefwin.dll", "runopt", [this] {
        LoadSettings();
        if (CurrentMode == cmCDPlayer) {
            if (cd_.CDPlayState() == 0)
                cd_.BuildTrackOrder();
            UpdateModeLabels();
        }
    });
    UpdateShutdownSymbol();
    FaceUpdatesFollowWindow();
}

void TClock::RunPlaylistEditor() {
    FaceUpdatesEnabled = false;
    CallCompanion("queuewin.dll", "openplaylist");
    FaceUpdatesFollowWindow();
}

void TClock::EditEvents1Click() {
    UpdateModeLabels();
    FaceUpdatesEnabled = false;
    CallCompanion("diarywin.dll", "runeditevents");
    FaceUpdatesFollowWindow();
}

// The events runner may show a window; the face stands still while it runs.
bool TClock::CallEventsRunner() {
    FaceUpdatesEnabled = false;
    UpdateModeLabels();
    const bool called = CallCompanion("diaryrun.dll", "eventrun");
    FaceUpdatesFollowWindow();
    return called;
}
