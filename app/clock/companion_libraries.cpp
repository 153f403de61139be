// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog, the playlist editor, the events editor and the events runner live in
// libraries of their own, loaded only for the moment of use. While one runs its own event loop
// the tick goes on nested inside the call, so the face is not updated for the duration. The
// window may be hidden in the notification area or brought back from it while a dialog is open
// (the tray's menu offers "Options" and "Edit Events"): afterwards the face goes on exactly when
// the window is shown.
#include "app/clock/clock.h"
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
    FaceUpdatesEnabled_ = services_.Host.WindowShown();
}

void TClock::optionbutonClick() {
    FaceUpdatesEnabled_ = false;
    UpdateModeLabels();
    // The dialog has written every change to "clock.ini" by the time it returns.
    CallCompanion("prefwin.dll", "runopt", [this] {
        LoadSettings();
        if (CurrentMode_ == cmCDPlayer) {
            if (!cd_.InPlay())
                cd_.BuildTrackOrder();
            UpdateModeLabels();
        }
    });
    UpdateShutdownSymbol();
    FaceUpdatesFollowWindow();
}

void TClock::RunPlaylistEditor() {
    FaceUpdatesEnabled_ = false;
    CallCompanion("queuewin.dll", "openplaylist");
    FaceUpdatesFollowWindow();
}

void TClock::EditEvents1Click() {
    UpdateModeLabels();
    FaceUpdatesEnabled_ = false;
    CallCompanion("diarywin.dll", "runeditevents");
    FaceUpdatesFollowWindow();
    reminders_.Reschedule();
}

// The events runner may show a window; the face stands still while it runs, and the ticks go on
// nested in its loop as in every dialog's.
void TClock::CallEventsRunner(std::function<void()> ran) {
    AfterTheTick([this, ran = std::move(ran)] {
        FaceUpdatesEnabled_ = false;
        UpdateModeLabels();
        if (RunStartEvents())
            ran();
        FaceUpdatesFollowWindow();
    });
}

// The reminders with a time that came since the clock started have been shown at their time:
// the runner is told when that was. One without that entry lists all that have passed.
bool TClock::RunStartEvents() {
    using EventRunSince = void (*)(int year, int month, int day, int since);
    const std::unique_ptr<DynamicLibrary> loaded = DynamicLibrary::Open("diaryrun.dll");
    const auto since =
        loaded ? reinterpret_cast<EventRunSince>(loaded->Entry("eventrunsince")) : nullptr;
    if (!since)
        return CallCompanion("diaryrun.dll", "eventrun");
    const TLocalTime& start = reminders_.StartTime();
    since(start.Year, start.Month, start.Day, start.Hour * 60 + start.Minute);
    return true;
}

// A window opened inside the tick's handler would hold every later tick (the face, the alarm,
// the next reminder) until it is closed, as the toolkit does not run a timer's handler again
// while it is still running.
void TClock::AfterTheTick(std::function<void()> call) {
    std::erase_if(afterTick_, [](const TAfterTick& after) { return after.Done; });
    TAfterTick& after = afterTick_.emplace_back();
    after.Opener = services_.MakeTimer();
    after.Opener->SetInterval(1);
    after.Opener->SetHandler([&after, call = std::move(call)] {
        after.Opener->SetEnabled(false);
        call();
        after.Done = true;
    });
    after.Opener->SetEnabled(true);
}

// The runner's entries for the reminders with a time. Without them (an older or missing
// library) there are simply none: the start has already said whether the runner is there.
namespace {

using ReminderShown = void (*)(void* context, const char* time, const char* text);
using EventNext = int (*)(int year, int month, int day, int after);
using EventRunAt = void (*)(int year, int month, int day, int after, int upTo, ReminderShown shown,
                            void* context, int showWindow);

} // namespace

std::optional<int> TClock::NextTimedReminder(const TLocalTime& day, int after) {
    const std::unique_ptr<DynamicLibrary> loaded = DynamicLibrary::Open("diaryrun.dll");
    const auto next = loaded ? reinterpret_cast<EventNext>(loaded->Entry("eventnext")) : nullptr;
    const int minute = next ? next(day.Year, day.Month, day.Day, after) : -1;
    return minute >= 0 ? std::optional(minute) : std::nullopt;
}

// The notices go out in the tick; the window opens once the tick is over.
void TClock::ShowTimedReminders(const TLocalTime& day, int after, int upTo) {
    const ReminderShown notice = [](void* context, const char* time, const char* text) {
        static_cast<TClock*>(context)->alerts_.Notify(
            {std::string("Reminder ") + time, text, TDesktopNotice::Urgency::Normal, false});
    };
    if (RunTimedReminders(day, after, upTo, notice, false))
        AfterTheTick(
            [this, day, after, upTo] { RunTimedReminders(day, after, upTo, nullptr, true); });
}

void TClock::MissTimedReminders(const TLocalTime& day, int after, int upTo) {
    const ReminderShown missed = [](void* context, const char* time, const char* text) {
        static_cast<TClock*>(context)->alerts_.Missed(std::string("Reminder ") + time + " " + text);
    };
    RunTimedReminders(day, after, upTo, missed, false);
}

bool TClock::RunTimedReminders(const TLocalTime& day, int after, int upTo,
                               void (*shown)(void*, const char*, const char*), bool showWindow) {
    const std::unique_ptr<DynamicLibrary> loaded = DynamicLibrary::Open("diaryrun.dll");
    const auto run = loaded ? reinterpret_cast<EventRunAt>(loaded->Entry("eventrunat")) : nullptr;
    if (run)
        run(day.Year, day.Month, day.Day, after, upTo, shown, this, showWindow);
    return run != nullptr;
}
