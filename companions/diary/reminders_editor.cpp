// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/diary/reminders_editor.h"

#include "companions/common/choosers.h"
#include "companions/common/dialog_fit.h"
#include "platform/file_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Lets the user edit a file of reminders through a list and a form. The loaded lines live in
// file_; ShowList fills the list from them and notes in rows_ which line each row stands for.
// ShowSelected copies the current row into the form, and FormReminder reads the form back when a
// reminder is added or changed. Each edit alters file_ in memory and then rebuilds the list,
// because rows_ has to match the lines before the next edit uses it. The disk is written in
// accept, so leaving with Cancel drops the edits.
constexpr const char* kRemindersFile = "events.txt";
// The kinds of WHEN, in the order of the kind list.
enum { kDaily, kWeekly, kOnce, kYearly, kMonthly };
// These words are what a weekly reminder stores, so they go into the box untranslated:
// FormReminder takes the box's text as it stands, and ShowSelected finds the entry by that text.
const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Sound names are file names, so they pass through Qt's file name encoding; the reminder's own
// text is handled as UTF-8 instead.
QString Text(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
// The inverse of Text, used when the form's sound name goes back into a reminder.
std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// Builds one list row, telling the kind of WHEN by its length. "07" becomes "day 07 of each month"
// and "12-24" becomes "every 12-24", while a weekday, a full date and "daily" are shown as stored.
QString Describe(const TReminder& reminder) {
    QString when = QString::fromLatin1(reminder.When);
    // "daily" has five characters, as a yearly "MM-dd" has, so the second test must exclude it by
    // name.
    if (reminder.When.size() == 2)
        when = QObject::tr("day %1 of each month").arg(when);
    else if (reminder.When.size() == 5 && reminder.When != "daily")
        when = QObject::tr("every %1").arg(when);
    QString line = when + "  ";
    if (!reminder.Time.empty())
        line += QString::fromLatin1(reminder.Time) + "  ";
    line += QString::fromUtf8(reminder.Text);
    // A note sign at the end marks a reminder that has a sound.
    if (!reminder.Sound.empty())
        line += "  \u266a";
    return line;
}

} // namespace

// Loads the file first, then builds the form and connects it, and fills the list last, when all
// the widgets ShowList needs are ready.
RemindersEditor::RemindersEditor(QWidget* parent)
    : QDialog(parent), list_(new QListWidget), kind_(new QComboBox), whenPages_(new QStackedWidget),
      date_(new QDateEdit(QDate::currentDate())), weekday_(new QComboBox), monthDay_(new QSpinBox),
      timed_(new QCheckBox(tr("At a &time"))), time_(new QTimeEdit(QTime(9, 0))),
      text_(new QLineEdit), sound_(new QLineEdit) {
    setWindowTitle(tr("Chronella Events"));
    text_->setObjectName("text");
    sound_->setObjectName("sound");
    // Named for a screen reader where no label stands beside them.
    list_->setAccessibleName(tr("Reminders"));
    weekday_->setAccessibleName(tr("Weekday"));
    date_->setAccessibleName(tr("Date"));
    monthDay_->setAccessibleName(tr("Day of the month"));
    time_->setAccessibleName(tr("Time"));
    // A missing file is no error: the warning is kept for one that exists and still cannot be
    // loaded.
    if (!file_.Load(LocalFileSystem(), kRemindersFile) && QFile::exists(kRemindersFile))
        QMessageBox::warning(this, windowTitle(),
                             tr("\"%1\" could not be read.").arg(kRemindersFile));
    if (file_.ReadInPart())
        QMessageBox::warning(this, windowTitle(),
                             tr("\"%1\" is too large: only its beginning is shown, and it cannot "
                                "be saved from here.")
                                 .arg(kRemindersFile));

    // The order must follow the enum of kinds, because ShowSelected sets and FormReminder reads
    // the box's index as a kind.
    kind_->addItems({tr("Every day"), tr("Every week on"), tr("Once on"), tr("Every year on"),
                     tr("Every month on day")});
    date_->setCalendarPopup(true);
    date_->setDisplayFormat("yyyy-MM-dd");
    for (const char* day : kWeekdays)
        weekday_->addItem(QString::fromLatin1(day));
    monthDay_->setRange(1, 31);
    // The pages also stand in enum order. A daily reminder needs no further choice, so its page is
    // empty.
    whenPages_->addWidget(new QWidget);
    whenPages_->addWidget(weekday_);
    whenPages_->addWidget(date_);
    whenPages_->addWidget(new QWidget); // every year: the date's month and day
    whenPages_->addWidget(monthDay_);
    // The yearly kind borrows the date page: kind 3 shows page 2, and each other kind shows the
    // page of its own number. The filler at index 3 keeps the day of the month at index 4.
    connect(kind_, &QComboBox::currentIndexChanged, this,
            [this](int kind) { whenPages_->setCurrentIndex(kind == kYearly ? kOnce : kind); });
    time_->setDisplayFormat("HH:mm");
    // The time box starts unticked, and toggled is sent on a change alone, so the first disabled
    // state is set by hand.
    time_->setEnabled(false);
    connect(timed_, &QCheckBox::toggled, time_, &QWidget::setEnabled);
    auto* browse = new QPushButton(tr("&Browse..."));
    // Without this, Enter in a field could press this button instead of OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        // An empty list of files gives an empty string through value(0), and the sound field then
        // keeps its text.
        const QString chosen =
            ChooseFiles(this, tr("Sound file"), QFileDialog::ExistingFile, sound_->text(),
                        tr("Wave files (*.wav *.WAV);;All files (*)"))
                .value(0);
        if (!chosen.isEmpty())
            sound_->setText(chosen);
    });

    auto* whenRow = new QHBoxLayout;
    whenRow->addWidget(kind_);
    whenRow->addWidget(whenPages_, 1);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(timed_);
    timeRow->addWidget(time_);
    timeRow->addStretch();
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(sound_, 1);
    soundRow->addWidget(browse);
    // Form rows that hold a layout get no buddy from Qt, so the label is tied to its control here
    // to make the mnemonic work.
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* mnemonic = new QLabel(text);
        mnemonic->setBuddy(buddy);
        return mnemonic;
    };
    auto* form = new QFormLayout;
    form->addRow(label(tr("&When"), kind_), whenRow);
    form->addRow(QString(), timeRow);
    form->addRow(label(tr("Te&xt"), text_), text_);
    form->addRow(label(tr("&Sound"), sound_), soundRow);

    auto* edits = new QHBoxLayout;
    const auto addButton = [&](const QString& text, void (RemindersEditor::*handler)()) {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        edits->addWidget(button);
    };
    addButton(tr("&Add"), &RemindersEditor::AddReminder);
    addButton(tr("C&hange"), &RemindersEditor::ChangeReminder);
    addButton(tr("&Remove"), &RemindersEditor::RemoveReminder);
    edits->addStretch();

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &RemindersEditor::accept);
    connect(box, &QDialogButtonBox::rejected, this, &RemindersEditor::reject);
    // Selecting a row, by hand or from the code, is what loads the form.
    connect(list_, &QListWidget::currentRowChanged, this, &RemindersEditor::ShowSelected);

    // Everything but OK and Cancel scrolls when the screen is too small for it.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(list_, 1);
    body->addLayout(form);
    body->addLayout(edits);
    auto* content = new QWidget;
    content->setLayout(body);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ContentScrollArea(content), 1);
    layout->addWidget(box);
    FitToScreen(*this, {600, 460});
    ShowList();
}

void RemindersEditor::ShowList() {
    // The list must stay silent while it is rebuilt, or ShowSelected could run with rows_ and the
    // list out of step. Callers set the current row afterwards, and that signal fills the form.
    const QSignalBlocker blocker(list_);
    list_->clear();
    rows_ = file_.ReminderLines();
    // The result of ParseReminder is used unchecked, so ReminderLines must give just the lines
    // that parse.
    for (std::size_t line : rows_)
        list_->addItem(Describe(*ParseReminder(file_.Lines()[line])));
}

void RemindersEditor::ShowSelected() {
    const int row = list_->currentRow();
    // With no current row the index is -1; the form then keeps what it shows.
    if (row < 0 || std::size_t(row) >= rows_.size())
        return;
    const TReminder reminder = *ParseReminder(file_.Lines()[rows_[std::size_t(row)]]);
    const QString when = QString::fromLatin1(reminder.When);
    int kind = kDaily;
    // Tested before the lengths, since "daily" is as long as a yearly "MM-dd".
    if (when == "daily") {
        kind = kDaily;
    } else if (when.size() == 3) {
        kind = kWeekly;
        weekday_->setCurrentText(when);
    } else if (when.size() == 10) {
        kind = kOnce;
        date_->setDate(QDate::fromString(when, "yyyy-MM-dd"));
    } else if (when.size() == 5) {
        kind = kYearly;
        // A year with a 29 February, so that every day of the year can be shown.
        date_->setDate(QDate::fromString("2024-" + when, "yyyy-MM-dd"));
    } else if (when.size() == 2) {
        kind = kMonthly;
        monthDay_->setValue(when.toInt());
    }
    // Setting the kind also turns to the matching page, and ticking the time box enables the time,
    // both through the constructor's connections.
    kind_->setCurrentIndex(kind);
    timed_->setChecked(!reminder.Time.empty());
    // A reminder without a time leaves the old time standing in the disabled field, ready if the
    // box is ticked.
    if (!reminder.Time.empty())
        time_->setTime(
            QTime::fromString(when.isEmpty() ? "" : QString::fromLatin1(reminder.Time), "HH:mm"));
    text_->setText(QString::fromUtf8(reminder.Text));
    sound_->setText(Text(reminder.Sound));
}

// The reverse of ShowSelected. Each kind writes WHEN in a form the readers can tell apart: 3
// characters for a weekday, 10 for a date, 5 for month and day, 2 for a day of the month, or the
// word "daily".
TReminder RemindersEditor::FormReminder() const {
    QString when;
    switch (kind_->currentIndex()) {
    case kDaily:
        when = "daily";
        break;
    case kWeekly:
        when = weekday_->currentText();
        break;
    case kOnce:
        when = date_->date().toString("yyyy-MM-dd");
        break;
    case kYearly:
        // The year in the date field plays no part in a yearly reminder.
        when = date_->date().toString("MM-dd");
        break;
    case kMonthly:
        // Padded to two digits, so day 7 gives "07"; a single digit would not be recognised by its
        // length.
        when = QString("%1").arg(monthDay_->value(), 2, 10, QChar('0'));
        break;
    }
    return {when.toStdString(),
            timed_->isChecked() ? time_->time().toString("HH:mm").toStdString() : "",
            Bytes(sound_->text()), text_->text().toStdString()};
}

void RemindersEditor::AddReminder() {
    // A refusal returns before the list is rebuilt, so the form keeps its contents for another
    // try.
    if (!file_.Add(FormReminder()))
        return Refuse();
    ShowList();
    // Takes the added reminder to be the last row. Selecting it reloads the form from the stored
    // line.
    list_->setCurrentRow(list_->count() - 1);
}

void RemindersEditor::ChangeReminder() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    if (!file_.Replace(rows_[std::size_t(row)], FormReminder()))
        return Refuse();
    ShowList();
    // ShowList leaves no row current, so the changed one is selected again by its old number.
    list_->setCurrentRow(row);
}

void RemindersEditor::RemoveReminder() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    file_.Remove(rows_[std::size_t(row)]);
    ShowList();
    // Moves to the row that took the removed one's place, or to the new last one: removing row 2
    // of rows 0 to 2 selects row 1. When the list becomes empty this gives -1, no selection.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void RemindersEditor::Refuse() {
    QMessageBox::warning(this, windowTitle(),
                         tr("This reminder cannot be stored: a sound file's name may not hold "
                            "\"|\"."));
}

void RemindersEditor::accept() {
    // Returning here without the base accept keeps the dialog and its edits open.
    if (!file_.Save(LocalFileSystem(), kRemindersFile)) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The events could not be saved in \"%1\"; the file is as it was.")
                                 .arg(kRemindersFile));
        return;
    }
    QDialog::accept();
}
