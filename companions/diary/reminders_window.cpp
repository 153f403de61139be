// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/diary/reminders_window.h"

#include "audio/wave_player.h"
#include "companions/common/dialog_fit.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Lists the day's reminders and plays their sounds in turn. The constructor fills the list and
// queues the sounds of those not missed; a timer then calls PlayNext every 250 ms, which starts
// the next sound once the player is idle and stops the timer when the queue is empty.
RemindersWindow::RemindersWindow(const std::vector<TReminder>& due, int missedBefore,
                                 QWidget* parent)
    : QDialog(parent), soundTimer_(new QTimer(this)) {
    setWindowTitle(tr("Chronella Reminders"));
    auto* list = new QListWidget;
    list->setAccessibleName(tr("Today's reminders"));
    for (const TReminder& reminder : due) {
        const QString text = QString::fromUtf8(reminder.Text);
        const int minute = ReminderMinute(reminder);
        // A reminder without a time has a negative minute and is never missed. With missedBefore
        // 600, one at 09:30 (570) is missed and one at 10:00 (600) is not.
        const bool missed = minute >= 0 && minute < missedBefore;
        const QString time = QString::fromLatin1(reminder.Time) + "  ";
        list->addItem(minute < 0 ? text : missed ? tr("missed") + " " + time + text : time + text);
        // Inserted at the front because PlayNext takes from the back, which gives the order of the
        // list.
        if (!reminder.Sound.empty() && !missed)
            sounds_.insert(sounds_.begin(), reminder.Sound);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(box, &QDialogButtonBox::rejected, this, &RemindersWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Today:")));
    layout->addWidget(list);
    layout->addWidget(box);
    FitToScreen(*this, {480, 300});
    box->button(QDialogButtonBox::Close)->setFocus();

    soundTimer_->setInterval(250);
    connect(soundTimer_, &QTimer::timeout, this, &RemindersWindow::PlayNext);
    // PlayNext uses player_ unchecked, so the timer starts only after the player is opened.
    if (!sounds_.empty()) {
        player_ = OpenWavePlayer();
        PlayNext();
        soundTimer_->start();
    }
}

// Defined here because the header merely declares WavePlayer, and destroying the unique_ptr needs
// the full type.
RemindersWindow::~RemindersWindow() = default;

void RemindersWindow::PlayNext() {
    if (player_->IsPlaying())
        return;
    if (sounds_.empty()) {
        soundTimer_->stop();
        return;
    }
    player_->PlayNoStop(sounds_.back());
    sounds_.pop_back();
}
