// SPDX-License-Identifier: GPL-3.0-or-later
// The companion libraries as the clock loads them, their dialogs worked from the keyboard's
// point of view: the modal dialog is found and operated once it is shown. They run at twice the
// size on a 1024 x 768 screen, where every dialog must still show its buttons.
#include "platform/dynamic_library.h"
#include "platform/window_host.h"
#include "tests/working_folder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDevice>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

int argc = 1;
char name[] = "companion_dialogs_test";
char* argv[] = {name, nullptr};

class CompanionDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string screen = (std::filesystem::temp_directory_path() /
                                    ("chronella_screen_" + std::to_string(getpid()) + ".json"))
                                       .string();
        std::ofstream(screen) << R"({"screens": [{"name": "small", "x": 0, "y": 0,
            "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
        qputenv("QT_SCALE_FACTOR", "2");
        // Key events register a keyboard in a list of the toolkit's own. Made after the
        // application, the list would end before it at exit and the application's end would
        // crash; made first, it ends last.
        QInputDevice::devices();
        static QApplication app(argc, argv);
    }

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
            ExpectOnScreen(*dialog);
            operate(*dialog);
        });
        poll.start();
        call();
        return operated;
    }

    // Clicks the button of `dialog`; `operate` gets the dialog it opens once it shows. Whether
    // one showed.
    static bool OpenFrom(QDialog& dialog, QAbstractButton* button,
                         const std::function<void(QDialog&)>& operate) {
        if (!button)
            return false;
        bool operated = false;
        QTimer poll; // runs in the loop of the dialog that the click opens
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* opened = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!opened || opened == &dialog)
                return;
            poll.stop();
            operated = true;
            ExpectOnScreen(*opened);
            operate(*opened);
        });
        poll.start();
        button->click();
        return operated;
    }

    // The dialog lies within the screen's free area, and so do its buttons.
    static void ExpectOnScreen(QDialog& dialog) {
        const QRect area = dialog.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog.frameGeometry()))
            << dialog.windowTitle().toStdString() << " at " << dialog.frameGeometry().width()
            << " x " << dialog.frameGeometry().height();
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
            const QRect shown(button->mapTo(&dialog, QPoint()), button->size());
            EXPECT_TRUE(dialog.rect().contains(shown)) << button->text().toStdString();
        }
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
        "; keep\r\n[System]\r\nFoo=bar\r\nStayOnTop=True\r\nTaskSpeed=99999\r\n[Mine]\r\na=b\r\n");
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

// Runs `check` on each page of the dialog's tabs (on the dialog itself when it has none), then
// closes the dialog.
void CheckEveryPage(QDialog& dialog, void (*check)(QDialog&, const QString& page)) {
    if (auto* tabs = dialog.findChild<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            check(dialog, tabs->tabText(i));
        }
    } else {
        check(dialog, dialog.windowTitle());
    }
    dialog.reject();
}

// The Alt+letter keys of what is shown: each reaches one control only. A label's letter must
// reach a control that takes the focus, or the label shows a bare "&".
void ExpectOneControlPerMnemonic(QDialog& dialog, const QString& page) {
    QMap<QString, QString> taken; // letter -> the text that holds it
    const auto take = [&](QString text, bool standardButton = false) {
        QString letter = QKeySequence::mnemonic(text).toString().section('+', -1).toLower();
        // Desktops that give OK and Cancel mnemonics give them their first letters.
        if (letter.isEmpty() && standardButton)
            letter = text.left(1).toLower();
        if (letter.isEmpty())
            return;
        EXPECT_FALSE(taken.contains(letter))
            << "Alt+" << letter.toStdString() << " on " << page.toStdString() << ": \""
            << taken.value(letter).toStdString() << "\" and \"" << text.toStdString() << "\"";
        taken[letter] = text;
    };
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&dialog))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            take(button->text(),
                 qobject_cast<QDialogButtonBox*>(button->parentWidget()) != nullptr);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (QKeySequence::mnemonic(label->text()).isEmpty())
                continue;
            EXPECT_TRUE(label->buddy() && label->buddy()->focusPolicy() & Qt::TabFocus)
                << label->text().toStdString() << " on " << page.toStdString();
            take(label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            take(group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                take(tabs->tabText(i));
        }
    }
}

TEST_F(CompanionDialogs, EveryPageHasOneControlPerMnemonic) {
    folder.Write("events.txt", "daily|||Water\n");
    const auto check = [](QDialog& dialog) { CheckEveryPage(dialog, ExpectOneControlPerMnemonic); };
    EXPECT_TRUE(Run("prefwin.so", "runopt", check));
    EXPECT_TRUE(Run("queuewin.so", "openplaylist", check));
    EXPECT_TRUE(Run("diarywin.so", "runeditevents", check));
    EXPECT_TRUE(Run("diaryrun.so", "eventrun", check));
}

// What a screen reader says of each control the Tab key reaches on every page: none is nameless.
// A control's name is its own text, or its label's (the label's buddy), or a name given to it.
void ExpectEveryControlNamed(QDialog& dialog, const QString& page) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&dialog) || !(widget->focusPolicy() & Qt::TabFocus) ||
            widget->focusProxy() || qobject_cast<QTabBar*>(widget))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(accessible);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << "a nameless " << widget->metaObject()->className() << " on " << page.toStdString();
    }
}

TEST_F(CompanionDialogs, EveryControlHasANameForAScreenReader) {
    folder.Write("events.txt", "daily|||Water\n");
    folder.Write("playlist.tmp", "/m/a.mp3\r\n");
    const auto check = [](QDialog& dialog) { CheckEveryPage(dialog, ExpectEveryControlNamed); };
    EXPECT_TRUE(Run("prefwin.so", "runopt", check));
    EXPECT_TRUE(Run("queuewin.so", "openplaylist", check));
    EXPECT_TRUE(Run("diarywin.so", "runeditevents", check));
    EXPECT_TRUE(Run("diaryrun.so", "eventrun", check));
}

TEST_F(CompanionDialogs, PlaylistEditorKeysMoveAndRemoveTheSelectedEntries) {
    folder.Write("playlist.tmp", "a\r\nb\r\nc\r\nd\r\ne\r\n");
    EXPECT_TRUE(Run("queuewin.so", "openplaylist", [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers = {}) {
            QKeyEvent event(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(list, &event);
        };
        list->item(1)->setSelected(true);
        list->item(3)->setSelected(true);
        press(Qt::Key_Up, Qt::ControlModifier);   // b a d c e
        press(Qt::Key_Up, Qt::ControlModifier);   // b d a c e: b stays at the top
        press(Qt::Key_Down, Qt::ControlModifier); // a b d c e
        press(Qt::Key_Delete);                    // a c e, with c selected next
        press(Qt::Key_Delete);
        dialog.accept();
    }));
    EXPECT_EQ(folder.Read("playlist.tmp"), "a\r\ne\r\n");
}

// The choosers the dialogs open fit the small screen too, with their buttons in reach.
TEST_F(CompanionDialogs, ChoosersFitTheScreen) {
    // Opens the chooser of each button in turn and cancels it.
    const auto openEach = [](const QStringList& buttons) {
        return [buttons](QDialog& dialog) {
            for (const QString& button : buttons)
                EXPECT_TRUE(OpenFrom(dialog, Find<QAbstractButton>(dialog, button),
                                     [](QDialog& chooser) { chooser.reject(); }))
                    << button.toStdString();
            dialog.reject();
        };
    };
    folder.Write("events.txt", "daily|||Water\n");
    EXPECT_TRUE(Run("prefwin.so", "runopt", [&](QDialog& dialog) {
        auto* colour = dialog.findChild<QTabWidget*>()->widget(0)->findChild<QPushButton*>();
        EXPECT_TRUE(OpenFrom(dialog, colour, [](QDialog& chooser) {
            chooser.findChild<QColorDialog*>()->setCurrentColor(QColor(1, 2, 3));
            chooser.accept();
        })) << "colour";
        EXPECT_EQ(colour->text(), "#010203");
        openEach({"Browse..."})(dialog);
    }));
    EXPECT_TRUE(Run("queuewin.so", "openplaylist",
                    openEach({"Add files...", "Add folder...", "Load list...", "Save list..."})));
    EXPECT_TRUE(Run("diarywin.so", "runeditevents", openEach({"Browse..."})));
}

// A mnemonic takes the focus to its control on a page scrolled away from it: the page follows.
TEST_F(CompanionDialogs, AMnemonicScrollsItsControlIntoSight) {
    EXPECT_TRUE(Run("prefwin.so", "runopt", [](QDialog& dialog) {
        auto* tabs = dialog.findChild<QTabWidget*>();
        tabs->setCurrentIndex(1);
        auto* page = qobject_cast<QScrollArea*>(tabs->currentWidget());
        ASSERT_TRUE(page);
        ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page fits the screen";
        page->verticalScrollBar()->setValue(0);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_W, Qt::AltModifier); // "Countdown time"
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && page->widget()->isAncestorOf(focused));
        const QRect shown(focused->mapTo(page->viewport(), QPoint()), focused->size());
        EXPECT_TRUE(page->viewport()->rect().contains(shown))
            << "at " << shown.y() << " of " << page->viewport()->height();
        dialog.reject();
    }));
}

// With the clock's window shown, every dialog belongs to it, so that a window manager keeps it
// above the clock.
TEST_F(CompanionDialogs, DialogsBelongToTheShownClockWindow) {
    folder.Write("events.txt", "daily|||Water\n");
    QWidget clock;
    clock.setObjectName(kClockWindowName);
    clock.setGeometry(40, 40, 160, 75);
    clock.show();
    for (const auto& [library, entry] : {std::pair{"prefwin.so", "runopt"},
                                         {"queuewin.so", "openplaylist"},
                                         {"diarywin.so", "runeditevents"},
                                         {"diaryrun.so", "eventrun"}})
        EXPECT_TRUE(Run(library, entry, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.parentWidget(), &clock) << library;
            dialog.reject();
        })) << library;
}

} // namespace
