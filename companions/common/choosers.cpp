// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/common/choosers.h"

#include "companions/common/dialog_fit.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

QColor ChooseColour(QWidget* parent, const QColor& initial, const QString& title) {
    // The toolkit's colour chooser does not shrink below its grid of colours and its picker:
    // here it scrolls inside a dialog whose buttons stay outside the scrolled part.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* chooser = new QColorDialog(initial);
    chooser->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    chooser->setWindowFlags(Qt::Widget);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new ContentScrollArea(chooser), 1);
    layout->addWidget(box);
    FitToScreen(dialog);
    return dialog.exec() == QDialog::Accepted ? chooser->currentColor() : QColor();
}

QStringList ChooseFiles(QWidget* parent, const QString& title, QFileDialog::FileMode mode,
                        const QString& start, const QString& filter, bool save) {
    QFileDialog dialog(parent, title, start, filter);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    FitToScreen(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}
