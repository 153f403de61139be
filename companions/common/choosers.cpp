// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/common/choosers.h"

#include "companions/common/dialog_fit.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The chooser inside is a dialog of its own, which would take Return and Escape and close only
// itself: they answer the window around it instead.
class KeysToDialog final : public QObject {
public:
    explicit KeysToDialog(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            dialog_.accept();
            return true;
        case Qt::Key_Escape:
            dialog_.reject();
            return true;
        default:
            return false;
        }
    }

private:
    QDialog& dialog_;
};

} // namespace

QColor ChooseColour(QWidget* parent, const QColor& initial, const QString& title) {
    // The toolkit's colour chooser does not shrink below its grid of colours and its picker:
    // here it scrolls inside a dialog whose buttons stay outside the scrolled part.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* chooser = new QColorDialog(initial);
    chooser->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    chooser->setWindowFlags(Qt::Widget);
    chooser->installEventFilter(new KeysToDialog(dialog));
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
