// The companion libraries as the clock loads them, their dialogs worked from the keyboard's
// point of view: the modal dialog is found and operated once it is shown.
#include "platform/dynamic_library.h"
#include "tests/working_folder.h"

#include <ctime>
#include <functional>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

namespace {

int argc = 1;
char name[] = "companion_dialogs_test";
char* argv[] = {name, nullptr};

class CompanionDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { static QApplication app(argc, argv); }

    // Calls the library's entry; `operate` gets the modal dialog once it shows. Whether one
    // showed.
    bool Run(const char* library, const char* entry, std::function<void(QDialog&)> operate) {
        const auto loaded = DynamicLibrary::Open(std::string(CHRONELLA_PROGRAM_DIR "/") + library);
        EXPECT_TRUE(loaded) << library;
        auto* call = loaded ? reinterpret_cast<void (*)()>(loaded->Entry(entry)) : nullptr;
        EXPECT_TRUE(call) << entry;
        if (!call)
            return false;
        bool operated = false;
        QTimer poll; // ends with the call, so it never outlives what it refers to
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            operated = true;
            const QSize size = dialog->frameSize();
            EXPECT_LE(size.width(), 1024);
            EXPECT_LE(size.height(), 768);
            operate(*dialog);
        });
        poll.start();
        call();
        return operated;
    }

    template <typename T> static T* Find(QDialog& dialog, const QString& text) {
        for (T* widget : dialog.findChildren<T*>())
            if (widget->text().remove('&') == text)
                return widget;
        ADD_FAILURE() << "no " << text.toStdString();
        return nullptr;
    }

    WorkingFolder folder;
};

TEST_F(CompanionDialogs, PlaylistEditorShowsTheListAndOkWritesItBack) {
    folder.Write("playlist.tmp", "/m/a b.mp3\n/m/\xC3\xA9.wav\r\n");
    EXPECT_TRUE(Run("queuewin.so", "openplaylist", [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("/m/\xC3\xA9.wav"));
        list->item(0)->setSelected(true);
        Find<QAbstractButton>(dialog, "Remove")->click();
        dialog.accept();
    }));
    EXPECT_EQ(folder.Read("playlist.tmp"), "/m/\xC3\xA9.wav\r\n");
}

TEST_F(CompanionDialogs, OptionsCancelWritesNothingAndOkOnlyTheChange) {
    // A tick interval beyond what the dialog offers stays as it is.
    const std::string ini =
        "; keep\r\n[System]\r\nFoo=bar\r\nStayOnTop=False\r\nTaskSpeed=99999\r\n[Mine]\r\na=b\r\n";
    folder.Write("clock.ini", ini);
    EXPECT_TRUE(Run("prefwin.so", "runopt", [](QDialog& dialog) {
        Find<QCheckBox>(dialog, "Stay on top of other windows")->setChecked(true);
        dialog.reject();
    }));
    EXPECT_EQ(folder.Read("clock.ini"), ini);

    EXPECT_TRUE(Run("prefwin.so", "runopt", [](QDialog& dialog) {
        QCheckBox* onTop = Find<QCheckBox>(dialog, "Stay on top of other windows");
        EXPECT_FALSE(onTop->isChecked());
        onTop->setChecked(true);
        dialog.accept();
    }));
    EXPECT_EQ(
        folder.Read("clock.ini"),
        "; keep\r\n[System]\r\nStayOnTop=True\r\nFoo=bar\r\nTaskSpeed=99999\r\n[Mine]\r\na=b\r\n");
}

// At start: those without a time, and those whose time has passed as missed; the later ones
// are left for their time.
TEST_F(CompanionDialogs, EventsRunnerShowsTodaysRemindersOrNothing) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if ((local.tm_hour == 0 && local.tm_min == 0) || (local.tm_hour == 23 && local.tm_min == 59))
        GTEST_SKIP() << "the reminders' own minutes";
    EXPECT_FALSE(Run("diaryrun.so", "eventrun", [](QDialog&) {})) << "no file: nothing due";
    folder.Write("events.txt", "daily|00:00||Stretch\n1999-01-01|||Long ago\ndaily|||Water\n"
                               "daily|23:59||Sleep\n");
    EXPECT_TRUE(Run("diaryrun.so", "eventrun", [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "Water");
        EXPECT_EQ(list->item(1)->text(), "missed 00:00  Stretch");
        dialog.reject();
    }));
}

TEST_F(CompanionDialogs, EventsEditorAddsAReminderAndKeepsTheRest) {
    folder.Write("events.txt", "# mine\nbroken line\ndaily|||Water\n");
    EXPECT_TRUE(Run("diarywin.so", "runeditevents", [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0); // the form shows the reminder, which starts the new one
        EXPECT_EQ(list->item(0)->text(), "daily  Water");
        auto* text = dialog.findChild<QLineEdit*>("text");
        ASSERT_TRUE(text);
        text->setText("Tea");
        Find<QAbstractButton>(dialog, "Add")->click();
        EXPECT_EQ(list->count(), 2);
        dialog.accept();
    }));
    EXPECT_EQ(folder.Read("events.txt"), "# mine\nbroken line\ndaily|||Water\ndaily|||Tea\n");
}

TEST_F(CompanionDialogs, EventsEditorFormShowsEachKindOfReminderAsItIs) {
    // Each reminder shown in the form and stored again unchanged gives the same line.
    const std::string text = "Tue|08:30|/s/a b.wav|weekly\n2026-12-24|||once\n02-29|||leap\n"
                             "12-31|23:59||year end\n31|||month end\n05|||fifth\ndaily|||every\n";
    folder.Write("events.txt", text);
    EXPECT_TRUE(Run("diarywin.so", "runeditevents", [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 7);
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            Find<QAbstractButton>(dialog, "Change")->click();
        }
        dialog.accept();
    }));
    EXPECT_EQ(folder.Read("events.txt"), text);
}

} // namespace
