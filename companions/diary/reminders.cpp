// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/diary/reminders.h"

#include "companions/common/text_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

namespace {

constexpr std::size_t kFileLimit = 1024 * 1024;
// In the order of weekday::c_encoding, Sunday as 0: ParseWhen stores the index as Day and IsDue
// compares it with that encoding, so the order must not change.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};

// Exactly `digits` decimal digits.
std::optional<int> Digits(std::string_view text, std::size_t digits) {
    int value = 0;
    // Checked before converting because from_chars would take a leading minus and stop quietly at
    // the first other character, reading "1x" as 1.
    if (text.size() != digits ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int DaysInMonth(int year, int month) {
    using namespace std::chrono;
    return int(unsigned(year_month_day_last(std::chrono::year(year),
                                            month_day_last(std::chrono::month(unsigned(month))))
                            .day()));
}

// The kind of a WHEN field and its numbers; nothing when it is not one.
struct TWhen {
    enum Kind { kDaily, kWeekday, kDate, kYearly, kMonthly } Kind;
    int Year = 0, Month = 0, Day = 0; // Day is the weekday (0 Sunday) for kWeekday
};

// The length of the field picks the form once "daily" and the weekday names are ruled out: 2
// characters for a day of the month, 5 for a yearly date, 10 for a full one. Matching is exact, so
// "mon" or "7" is refused.
std::optional<TWhen> ParseWhen(std::string_view when) {
    if (when == "daily")
        return TWhen{TWhen::kDaily};
    for (std::size_t i = 0; i < kWeekdays.size(); ++i)
        if (when == kWeekdays[i])
            return TWhen{TWhen::kWeekday, 0, 0, int(i)};
    if (when.size() == 2) {
        const auto day = Digits(when, 2);
        if (day && *day >= 1 && *day <= 31)
            return TWhen{TWhen::kMonthly, 0, 0, *day};
        return std::nullopt;
    }
    const bool withYear = when.size() == 10;
    if (!withYear && when.size() != 5)
        return std::nullopt;
    // Both dated forms share this tail: "2025-03-01" leaves "03-01". It is five characters long
    // here, which keeps the index and the substr calls below in range.
    const std::string_view monthDay = withYear ? when.substr(5) : when;
    if ((withYear && when[4] != '-') || monthDay[2] != '-')
        return std::nullopt;
    // A yearly date is checked against 2000, a leap year, so "02-29" is accepted, while
    // "2025-02-29" fails because that February has 28 days.
    const auto year = withYear ? Digits(when.substr(0, 4), 4) : std::optional<int>(2000);
    const auto month = Digits(monthDay.substr(0, 2), 2);
    const auto day = Digits(monthDay.substr(3), 2);
    // The month's range is tested first, so DaysInMonth is only asked about a real month.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month))
        return std::nullopt;
    return TWhen{withYear ? TWhen::kDate : TWhen::kYearly, *year, *month, *day};
}

bool ValidTime(std::string_view time) {
    if (time.empty())
        return true;
    if (time.size() != 5 || time[2] != ':')
        return false;
    const auto hours = Digits(time.substr(0, 2), 2);
    const auto minutes = Digits(time.substr(3), 2);
    return hours && minutes && *hours < 24 && *minutes < 60;
}

} // namespace

// Splits at the first three bars only, so the text may hold more: "daily|07:30||a|b" gives an
// empty sound and the text "a|b". Comment lines need no test of their own, since no valid WHEN
// starts with "#".
std::optional<TReminder> ParseReminder(std::string_view line) {
    std::array<std::string_view, 3> fields;
    for (std::string_view& field : fields) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos)
            return std::nullopt;
        field = line.substr(0, bar);
        line.remove_prefix(bar + 1);
    }
    if (!ParseWhen(fields[0]) || !ValidTime(fields[1]))
        return std::nullopt;
    return TReminder{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                     std::string(line)};
}

std::optional<std::string> FormatReminder(const TReminder& reminder) {
    const auto breaks = [](const std::string& text) {
        // The length is given so that the NUL belongs to the set; without it the literal would end
        // before the NUL.
        return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    };
    if (!ParseWhen(reminder.When) || !ValidTime(reminder.Time) ||
        reminder.Sound.find('|') != std::string::npos || breaks(reminder.Sound) ||
        breaks(reminder.Text))
        return std::nullopt;
    return reminder.When + "|" + reminder.Time + "|" + reminder.Sound + "|" + reminder.Text;
}

bool IsDue(const TReminder& reminder, TDate today) {
    const std::optional<TWhen> when = ParseWhen(reminder.When);
    if (!when)
        return false;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(today.Year),
                              std::chrono::month(unsigned(today.Month)),
                              std::chrono::day(unsigned(today.Day))};
    const int lastDay = DaysInMonth(today.Year, today.Month);
    switch (when->Kind) {
    case TWhen::kDaily:
        return true;
    case TWhen::kWeekday:
        return int(weekday(sys_days(date)).c_encoding()) == when->Day;
    case TWhen::kDate:
        return when->Year == today.Year && when->Month == today.Month && when->Day == today.Day;
    case TWhen::kYearly:
        // The planned day is pulled back to the month's end: "02-29" gives min(29, 28) = 28 in
        // 2025 and stays 29 in 2024.
        return when->Month == today.Month && std::min(when->Day, lastDay) == today.Day;
    case TWhen::kMonthly:
        // In April both "30" and "31" fall on the 30th.
        return std::min(when->Day, lastDay) == today.Day;
    }
    return false;
}

// "07:30" gives 450. The -1 for a missing or invalid time lies below every real minute, which the
// range filters further down build on.
int ReminderMinute(const TReminder& reminder) {
    if (!ValidTime(reminder.Time) || reminder.Time.empty())
        return -1;
    return *Digits(std::string_view(reminder.Time).substr(0, 2), 2) * 60 +
           *Digits(std::string_view(reminder.Time).substr(3), 2);
}

bool RemindersFile::Load(FileSystem& files, const std::string& name) {
    // The extra byte tells a longer file from one of exactly 1 MiB; it is cut off again before the
    // text is split.
    std::optional<std::string> text = ReadTextFile(files, name, kFileLimit + 1);
    readInPart_ = text && text->size() > kFileLimit;
    if (readInPart_)
        text->resize(kFileLimit);
    lines_ = text ? SplitTextLines(*text) : std::vector<std::string>();
    // One line end is kept for the whole file, taken from its first line, and Save puts it after
    // every line.
    lineEnd_ = text ? FirstLineEnd(*text, "\n") : "\n";
    return text.has_value();
}

bool RemindersFile::Save(FileSystem& files, const std::string& name) const {
    if (readInPart_)
        return false;
    return WriteTextFileAtomically(files, name, JoinTextLines(lines_, lineEnd_));
}

// These are indexes into Lines(), as Replace and Remove expect. Add leaves them valid, but Remove
// shifts every later line down by one, so they must be fetched again after it.
std::vector<std::size_t> RemindersFile::ReminderLines() const {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (ParseReminder(lines_[i]))
            positions.push_back(i);
    return positions;
}

bool RemindersFile::Add(const TReminder& reminder) {
    const std::optional<std::string> line = FormatReminder(reminder);
    if (line)
        lines_.push_back(*line);
    return line.has_value();
}

bool RemindersFile::Replace(std::size_t position, const TReminder& reminder) {
    const std::optional<std::string> line = FormatReminder(reminder);
    if (line && position < lines_.size())
        lines_[position] = *line;
    return line && position < lines_.size();
}

void RemindersFile::Remove(std::size_t position) {
    if (position < lines_.size())
        lines_.erase(lines_.begin() + std::ptrdiff_t(position));
}

std::vector<TReminder> RemindersFile::DueOn(TDate today) const {
    std::vector<TReminder> due;
    for (const std::string& line : lines_)
        if (std::optional<TReminder> reminder = ParseReminder(line);
            reminder && IsDue(*reminder, today))
            due.push_back(std::move(*reminder));
    // Comparing times as text is enough because every time here is empty or a zero-padded "HH:MM";
    // the empty ones sort first. The stable sort keeps file order among equal times.
    std::ranges::stable_sort(due, {}, &TReminder::Time);
    return due;
}

std::vector<TReminder> RemindersFile::DueAtStart(TDate today, int now) const {
    std::vector<TReminder> due = DueOn(today);
    // Reminders without a time count as minute -1, so they stay in for any `now` from 0 up.
    std::erase_if(due, [now](const TReminder& reminder) { return ReminderMinute(reminder) > now; });
    return due;
}

std::vector<TReminder> RemindersFile::DueBetween(TDate today, int after, int upTo) const {
    std::vector<TReminder> due = DueOn(today);
    std::erase_if(due, [after, upTo](const TReminder& reminder) {
        const int minute = ReminderMinute(reminder);
        // The range leaves out `after` and includes `upTo`, so calls that pass the last `upTo` as
        // the next `after` neither repeat nor skip a minute: 07:30 falls in (449, 450] but not in
        // (450, 451].
        return minute < 0 || minute <= after || minute > upTo;
    });
    return due;
}

int RemindersFile::NextDueAfter(TDate today, int after) const {
    // DueOn is sorted by time, so the first match is the earliest. Passing -1 as `after` skips
    // those without a time and still finds one at 00:00.
    for (const TReminder& reminder : DueOn(today))
        if (ReminderMinute(reminder) > after)
            return ReminderMinute(reminder);
    return -1;
}
