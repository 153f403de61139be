// SPDX-License-Identifier: GPL-3.0-or-later
// The events editor: the reminders of "events.txt" in a list, with a form to add, change and
// remove them. OK saves the file; a save that fails says so and leaves the editor open.
#pragma once

#include "companions/diary/reminders.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

class RemindersEditor : public QDialog {
public:
    explicit RemindersEditor(QWidget* parent = nullptr);

    void accept() override;

private:
    void ShowList();
    void ShowSelected();
    // The reminder the form describes.
    TReminder FormReminder() const;
    void AddReminder();
    void ChangeReminder();
    void RemoveReminder();
    void Refuse();

    RemindersFile file_;
    std::vector<std::size_t> rows_; // file line of each list row
    QListWidget* list_;
    QComboBox* kind_;
    QStackedWidget* whenPages_;
    QDateEdit* date_;
    QComboBox* weekday_;
    QSpinBox* monthDay_;
    QCheckBox* timed_;
    QTimeEdit* time_;
    QLineEdit* text_;
    QLineEdit* sound_;
};
