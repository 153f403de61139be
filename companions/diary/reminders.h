// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders file "events.txt" beside "clock.ini": plain text, one reminder a line,
//   WHEN|TIME|SOUND|TEXT
// WHEN is "daily", a weekday ("Mon" to "Sun"), a date "YYYY-MM-DD" (that day only), "MM-DD"
// (that day every year; 29 February falls on the 28th in other years) or "DD" (that day every
// month; a day past the month's end falls on its last day). TIME is empty or "HH:MM", SOUND empty
// or a sound file, TEXT the rest of the line. Empty lines and lines starting with "#" are
// comments. Lines that do not read as a reminder are kept as they are and never fall due.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileSystem;

struct TDate {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
};

struct TReminder {
    std::string When;
    std::string Time;
    std::string Sound;
    std::string Text;
    bool operator==(const TReminder&) const = default;
};

// A reminder from a line; nothing for a comment or a damaged line.
std::optional<TReminder> ParseReminder(std::string_view line);
// The line of a reminder; nothing when a field would not read back (a bad WHEN or TIME, a
// line break anywhere, a "|" in the sound file).
std::optional<std::string> FormatReminder(const TReminder& reminder);
bool IsDue(const TReminder& reminder, TDate today);
// The minute of the day (hours times 60 plus minutes) of a reminder's time; -1 without one.
int ReminderMinute(const TReminder& reminder);

class RemindersFile {
public:
    // Reads the file, up to 1 MiB of it; false, with no lines, when it cannot be read.
    bool Load(FileSystem& files, const std::string& name);
    // Replaces the file atomically, its lines ended as they were; false, with the file untouched,
    // on a failure, and for a file that was read only in part, whose end it would drop.
    bool Save(FileSystem& files, const std::string& name) const;
    bool ReadInPart() const { return readInPart_; }

    // Every line of the file: comments and damaged lines are kept in their place.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Positions of the lines that are reminders.
    std::vector<std::size_t> ReminderLines() const;
    // False when the reminder cannot be written as a line.
    bool Add(const TReminder& reminder);
    bool Replace(std::size_t line, const TReminder& reminder);
    void Remove(std::size_t line);

    // The reminders due on that day, by time (those without a time first), then file order.
    std::vector<TReminder> DueOn(TDate today) const;
    // What the start lists: those due that day without a time or with a time up to the minute
    // `now`, by time.
    std::vector<TReminder> DueAtStart(TDate today, int now) const;
    // Those of them with a time after the minute `after` and up to the minute `upTo`.
    std::vector<TReminder> DueBetween(TDate today, int after, int upTo) const;
    // The minute of the first of them with a time after the minute `after`; -1 when none.
    int NextDueAfter(TDate today, int after) const;

private:
    std::vector<std::string> lines_;
    std::string lineEnd_ = "\n"; // as the file read ends its lines; a new file ends them with LF
    bool readInPart_ = false;
};
