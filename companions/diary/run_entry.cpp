// "diaryrun.so": the events runner. Shows the reminders of "events.txt" due today in one window
// and plays their sounds; with none due it returns at once.
#include "companions/common/entry_point.h"
#include "companions/diary/reminders.h"
#include "companions/diary/reminders_window.h"
#include "platform/file_system.h"

#include <ctime>

namespace {

TDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace

CHRONELLA_COMPANION_ENTRY eventrun() {
    RemindersFile file;
    file.Load(LocalFileSystem(), "events.txt");
    const std::vector<TReminder> due = file.DueOn(Today());
    if (due.empty())
        return;
    RemindersWindow window(due);
    window.exec();
}
