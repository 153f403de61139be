// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/diary/reminders.h"
#include "platform/file_system.h"
#include "tests/failing_file_system.h"
#include "tests/working_folder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Each case joins its date rule to an empty time and sound, parses the line and asks about one
// day, so the date field alone decides the answer.
TEST(Reminders, DueOnTheRightDays) {
    struct Case {
        const char* When;
        TDate Day;
        bool Due;
    };
    const Case cases[] = {
        {"daily", {2026, 12, 15}, true},
        {"Tue", {2026, 12, 15}, true}, // a Tuesday
        {"Mon", {2026, 12, 15}, false},
        {"Sun", {2024, 3, 3}, true},
        {"2026-12-15", {2026, 12, 15}, true},
        {"2026-12-15", {2025, 12, 15}, false},
        // Month end: a date on the 31st is that day only, not the 1st after it.
        {"2026-01-31", {2026, 1, 31}, true},
        {"2026-01-31", {2026, 2, 1}, false},
        {"12-31", {2027, 12, 31}, true},
        {"01-01", {2026, 12, 31}, false},
        // Every month: a day past the month's end falls on its last day.
        {"31", {2026, 4, 30}, true},
        {"31", {2026, 5, 1}, false},
        {"31", {2026, 2, 28}, true},
        {"30", {2024, 2, 29}, true},
        {"29", {2024, 2, 28}, false},
        // Leap day.
        {"02-29", {2024, 2, 29}, true},
        {"02-29", {2024, 2, 28}, false},
        {"02-29", {2025, 2, 28}, true},
        {"02-29", {2025, 3, 1}, false},
        {"2024-02-29", {2024, 2, 29}, true},
    };
    for (const Case& c : cases) {
        const auto reminder = ParseReminder(std::string(c.When) + "||| x");
        // Ends the test on a rule that does not parse, since the next line dereferences the
        // result.
        ASSERT_TRUE(reminder) << c.When;
        EXPECT_EQ(IsDue(*reminder, c.Day), c.Due)
            << c.When << " on " << c.Day.Year << "-" << c.Day.Month << "-" << c.Day.Day;
    }
}

// Minutes of the day: 09:00 is 540. Only reminders of that day with a time count.
TEST(Reminders, TimedOnesBetweenMinutesAndTheNextOne) {
    WorkingFolder folder;
    // The lines are deliberately not in time order, so the lists expected below also show that
    // results come sorted by time and not by place in the file.
    folder.Write("events.txt", "daily|||No time\n"
                               "daily|10:00||Ten\n"
                               "Tue|09:00||Nine on Tuesdays\n"
                               "Mon|09:30||Not on Tuesdays\n"
                               "daily|23:59||Last\n"
                               "daily|00:00||First\n");
    RemindersFile file;
    ASSERT_TRUE(file.Load(LocalFileSystem(), "events.txt"));
    const TDate tuesday{2026, 12, 15};
    // The range leaves out `after` and includes `upTo`: 540 lies within (539, 600], while (600,
    // 600] is empty. Calls that each begin where the last one ended therefore neither repeat a
    // minute nor skip one.
    const auto texts = [&](int after, int upTo) {
        std::vector<std::string> shown;
        for (const TReminder& reminder : file.DueBetween(tuesday, after, upTo))
            shown.push_back(reminder.Text);
        return shown;
    };
    using Texts = std::vector<std::string>;
    // Midnight is minute 0, so only a start of -1 can include it.
    EXPECT_EQ(texts(-1, 0), Texts{"First"});
    EXPECT_EQ(texts(0, 539), Texts{});
    EXPECT_EQ(texts(539, 600), (Texts{"Nine on Tuesdays", "Ten"}));
    EXPECT_EQ(texts(600, 1439), Texts{"Last"});
    EXPECT_EQ(texts(600, 600), Texts{});
    // At 10:00 the start lists what has no time and what is due up to 10:00.
    std::vector<std::string> atStart;
    for (const TReminder& reminder : file.DueAtStart(tuesday, 600))
        atStart.push_back(reminder.Text);
    // Reminders without a time come first, then the timed ones in order. 10:00 itself is included,
    // and 23:59 is still to come.
    EXPECT_EQ(atStart, (Texts{"No time", "First", "Nine on Tuesdays", "Ten"}));
    const struct {
        // As `After`, -1 means before midnight; as `Next`, it means nothing is left that day.
        // After 540 comes 600 and not 570, because the 09:30 line is for Mondays.
        int After, Next;
    } next[] = {{-1, 0}, {0, 540}, {540, 600}, {600, 1439}, {1439, -1}};
    for (const auto& n : next)
        EXPECT_EQ(file.NextDueAfter(tuesday, n.After), n.Next) << n.After;
}

TEST(Reminders, DamagedLinesNeverFallDueAndAreKept) {
    // A date without a year may be 02-29 but not 02-30, which no year has. Day names are
    // case-sensitive, hours need two digits, and a line needs three separators even when its
    // fields are empty.
    for (const char* line : {"2025-02-29|||not a leap year", "2026-13-01|||", "02-30|||",
                             "mon|||lower case", "daily|7:00||short time", "daily|24:00||",
                             "daily||only three", "", "# daily|||comment", "\xFF\xFE|||"})
        EXPECT_FALSE(ParseReminder(line)) << line;

    WorkingFolder folder;
    const std::string text = "# my reminders\n2026-12-15|09:00|/s/a b.wav|Dentist | bring card\r\n"
                             "garbage line\n\nTue|||weekly\ndaily|08:00||early\n";
    folder.Write("events.txt", text);
    RemindersFile file;
    ASSERT_TRUE(file.Load(LocalFileSystem(), "events.txt"));
    EXPECT_EQ(file.ReminderLines(), (std::vector<std::size_t>{1, 4, 5}));
    const std::vector<TReminder> due = file.DueOn({2026, 12, 15});
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0], (TReminder{"Tue", "", "", "weekly"}));
    EXPECT_EQ(due[1], (TReminder{"daily", "08:00", "", "early"}));
    // Only the first three separators split the line, so the text keeps its own "|". The carriage
    // return before the line feed is not part of the text.
    EXPECT_EQ(due[2], (TReminder{"2026-12-15", "09:00", "/s/a b.wav", "Dentist | bring card"}));

    // Editing keeps comments and damaged lines where they were.
    file.Remove(4);
    ASSERT_TRUE(file.Replace(5 - 1, {"02-29", "", "", "leap"}));
    ASSERT_TRUE(file.Add({"05", "23:59", "", "rent"}));
    ASSERT_TRUE(file.Save(LocalFileSystem(), "events.txt"));
    // The single CR LF line is written with LF like its neighbours: a saved file has one kind of
    // line end throughout.
    EXPECT_EQ(folder.Read("events.txt"),
              "# my reminders\n2026-12-15|09:00|/s/a b.wav|Dentist | bring card\n"
              "garbage line\n\n02-29|||leap\n05|23:59||rent\n");
}

// An added line takes the line end the file already uses, and a last line without one is ended
// first so that the two do not run together. With no line end to go by, LF is used.
TEST(Reminders, SavedFileKeepsTheLineEndsItWasWrittenWith) {
    WorkingFolder folder;
    struct Case {
        const char* Name;
        std::string Before, After;
    };
    const Case cases[] = {
        {"cr lf", "# mine\r\ndaily|||old\r\n", "# mine\r\ndaily|||old\r\ndaily|||new\r\n"},
        {"lf", "# mine\ndaily|||old\n", "# mine\ndaily|||old\ndaily|||new\n"},
        {"cr", "# mine\rdaily|||old", "# mine\rdaily|||old\rdaily|||new\r"},
        {"one line without an end", "daily|||old", "daily|||old\ndaily|||new\n"},
        {"no file", "", "daily|||new\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one folder, so the file left by the case before has to go, or "no file"
        // would load it.
        if (c.Before.empty())
            std::remove("events.txt");
        else
            folder.Write("events.txt", c.Before);
        RemindersFile file;
        // The result is not checked because loading fails when there is no file; the object is
        // then empty and can still be added to and saved.
        file.Load(LocalFileSystem(), "events.txt");
        ASSERT_TRUE(file.Add({"daily", "", "", "new"}));
        ASSERT_TRUE(file.Save(LocalFileSystem(), "events.txt"));
        EXPECT_EQ(folder.Read("events.txt"), c.After);
    }
}

TEST(Reminders, WhatCannotBeReadBackIsNotWritten) {
    RemindersFile file;
    EXPECT_FALSE(file.Add({"someday", "", "", "x"}));
    EXPECT_FALSE(file.Add({"daily", "25:00", "", "x"}));
    // Written out, this would be `daily||a|b.wav|x`, which reads back as the sound "a" with the
    // text "b.wav|x". A separator is allowed in the text only, as that is the last field.
    EXPECT_FALSE(file.Add({"daily", "", "a|b.wav", "x"}));
    // The line break would split this into a reminder saying "two" and a damaged line "lines".
    EXPECT_FALSE(file.Add({"daily", "", "", "two\nlines"}));
    EXPECT_TRUE(file.Lines().empty());
}

TEST(Reminders, BadFilesOpenWithWhatCanBeReadAndFailedSavesLeaveThemAlone) {
    WorkingFolder folder;
    RemindersFile file;
    EXPECT_FALSE(file.Load(LocalFileSystem(), "events.txt"));
    EXPECT_TRUE(file.Lines().empty());

    // Binary and over the size limit: what was read up to it is shown.
    std::string binary = "daily|||first\n";
    // The first line is a whole reminder, so it can still be found when reading stops somewhere in
    // the 2 MiB that follow.
    binary += std::string("\x01\x02\xFF", 3) + std::string(2 * 1024 * 1024, 'x');
    folder.Write("events.txt", binary);
    ASSERT_TRUE(file.Load(LocalFileSystem(), "events.txt"));
    EXPECT_EQ(file.DueOn({2026, 1, 1}).size(), 1u);
    // Load succeeds for a file read only in part, so callers have to ask here to learn that saving
    // will be refused.
    EXPECT_TRUE(file.ReadInPart());
    EXPECT_FALSE(file.Save(LocalFileSystem(), "events.txt")) << "it would drop the rest";
    EXPECT_EQ(folder.Read("events.txt"), binary);

    folder.Write("events.txt", "daily|||old\n");
    ASSERT_TRUE(file.Load(LocalFileSystem(), "events.txt"));
    file.Add({"daily", "", "", "new"});
    // The failure now comes from writing, with a file that was read in full. The old line must
    // survive on disk, without the one added in memory.
    FailingFileSystem failing(FailingFileSystem::kWrite);
    EXPECT_FALSE(file.Save(failing, "events.txt"));
    EXPECT_EQ(folder.Read("events.txt"), "daily|||old\n");
}

} // namespace
