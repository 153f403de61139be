// SPDX-License-Identifier: GPL-3.0-or-later
// The colour and file choosers the dialogs open, fitted to the screen as the dialogs are: within
// its free area, with OK and Cancel (or Open) in reach at any scale.
#pragma once

#include <QColor>
#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// The colour chosen; an invalid colour when the chooser was cancelled.
QColor ChooseColour(QWidget* parent, const QColor& initial, const QString& title);

// What the file chooser's `mode` asks for: one file or several, or a folder; with `save` a
// file name to write. Empty when the chooser was cancelled.
QStringList ChooseFiles(QWidget* parent, const QString& title, QFileDialog::FileMode mode,
                        const QString& start = {}, const QString& filter = {}, bool save = false);
