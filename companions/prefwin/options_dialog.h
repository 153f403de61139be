// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: every setting of "clock.ini" on five pages. OK writes what changed, Cancel
// writes nothing; a save that fails says so and leaves the dialog open.
#pragma once

#include "companions/prefwin/options_model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

class FacePreview;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QSpinBox;
class QWidget;
class WavePlayer;

class OptionsDialog : public QDialog {
public:
    // `lineNames` are the mixer's lines a lock can be set on.
    OptionsDialog(OptionsModel& model, std::vector<std::string> lineNames,
                  QWidget* parent = nullptr);
    ~OptionsDialog() override;

    void accept() override;

private:
    QWidget* AppearancePage();
    QWidget* AlertsPage();
    QWidget* PlayersPage();
    QWidget* SystemPage();
    QWidget* MixerPage(std::vector<std::string> lineNames);

    QCheckBox* Switch(const char* section, const char* key, const QString& text);
    QComboBox* Word(const char* section, const char* key, const QStringList& texts);
    QSpinBox* Number(const char* section, const char* key, int lowest, int highest,
                     bool second = false);
    // Named for a screen reader after `name` and its colour.
    QWidget* ColourButton(const char* key, const QString& name);
    // Hours and minutes, named for a screen reader after `name`.
    QWidget* TimeRow(const char* key, const QString& name);
    QWidget* SoundRow(const char* key);
    QFormLayout* SleepForm();

    OptionsModel& model_;
    FacePreview* preview_ = nullptr;
    std::unique_ptr<WavePlayer> player_;
    // What OK takes from the widgets into the model, one step a setting.
    std::vector<std::function<void()>> store_;
};
