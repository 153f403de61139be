// SPDX-License-Identifier: GPL-3.0-or-later
// "diaryrun.so": the events runner. At start it shows the reminders of "events.txt" due today
// that have no time, and those whose time had passed when the clock started, as missed, in one
// window and plays the sounds of those not missed; with none it returns at once. The clock asks it
// for the next reminder with a time and has it show each at its time.
#include "companions/common/dialog_fit.h"
#include "companions/common/entry_point.h"
#include "companions/diary/reminders.h"
#include "companions/diary/reminders_window.h"
#include "platform/file_system.h"

#include <ctime>

namespace {

struct TNow {
    TDate Date;
    int Minute; // of the day
};

TNow Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour * 60 + local.tm_min};
}

RemindersFile Read() {
    RemindersFile file;
    file.Load(LocalFileSystem(), "events.txt");
    return file;
}

using ReminderShown = void (*)(void* context, const char* time, const char* text);

} // namespace

// The start's window for a clock that has shown the reminders with a time from the minute
// `since` of that day on: those without a time, and those before it as missed.
CHRONELLA_COMPANION_ENTRY eventrunsince(int year, int month, int day, int since) {
    const std::vector<TReminder> due = Read().DueAtStart({year, month, day}, since);
    if (due.empty())
        return;
    RemindersWindow window(due, since, ShownClockWindow());
    window.exec();
}

// The same for a clock that shows the reminders later today at their time.
CHRONELLA_COMPANION_ENTRY eventrun() {
    const TNow now = Now();
    eventrunsince(now.Date.Year, now.Date.Month, now.Date.Day, now.Minute);
}

// The minute of the day of the first reminder of that day with a time after the minute
// `after`; -1 when there is none.
extern "C" __attribute__((visibility("default"))) int eventnext(int year, int month, int day,
                                                                int after) {
    return Read().NextDueAfter({year, month, day}, after);
}

// Reports to `shown` the reminders of that day with a time after the minute `after` and up to
// the minute `upTo`; with `showWindow`, shows them in the window and plays their sounds.
CHRONELLA_COMPANION_ENTRY eventrunat(int year, int month, int day, int after, int upTo,
                                     ReminderShown shown, void* context, int showWindow) {
    const std::vector<TReminder> due = Read().DueBetween({year, month, day}, after, upTo);
    if (shown)
        for (const TReminder& reminder : due)
            shown(context, reminder.Time.c_str(), reminder.Text.c_str());
    if (due.empty() || !showWindow)
        return;
    RemindersWindow window(due, -1, ShownClockWindow());
    window.exec();
}
