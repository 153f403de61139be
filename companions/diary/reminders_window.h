// SPDX-License-Identifier: GPL-3.0-or-later
// The events runner's window: today's reminders, their sounds played one after the other.
// Reminders whose time is before the minute `missedBefore` are listed as missed, without sound.
#pragma once

#include "companions/diary/reminders.h"

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

class QTimer;
class WavePlayer;

class RemindersWindow : public QDialog {
public:
    explicit RemindersWindow(const std::vector<TReminder>& due, int missedBefore = -1,
                             QWidget* parent = nullptr);
    ~RemindersWindow() override;

private:
    void PlayNext();

    std::vector<std::string> sounds_; // still to play, last first
    std::unique_ptr<WavePlayer> player_;
    QTimer* soundTimer_;
};
