// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/queuewin/playlist_dialog.h"

#include "companions/common/choosers.h"
#include "companions/common/dialog_fit.h"
#include "platform/file_system.h"

#include <algorithm>
#include <functional>

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read by the constructor and written only by accept(), so both must keep using this one name.
constexpr const char* kPlaylistFile = "playlist.tmp";
// Each extension is listed in lower and upper case; where patterns are matched by case, a name
// such as "Song.Mp3" shows only under "All files".
const QString kMediaFilter = QStringLiteral(
    "Media files (*.mp3 *.mp2 *.wav *.mid *.avi *.mpg *.mpeg *.dat *.cda *.MP3 *.MP2 *.WAV *.MID "
    "*.AVI *.MPG *.MPEG *.DAT *.CDA);;All files (*)");
const QString kListFilter = QStringLiteral("M3U lists (*.m3u *.M3U);;All files (*)");

// Turns a Qt path into the file system's byte form, in which Playlist holds its entries.
// ShowList() decodes the other way, for display only.
std::string Bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The list's keys, as in the file lists users know: Delete removes the selected entries,
// Ctrl+Up and Ctrl+Down move them.
class EntryList : public QListWidget {
public:
    // Both callbacks must be set before a key arrives, since calling an empty std::function
    // throws.
    std::function<void()> RemoveSelected;
    std::function<void(bool up)> MoveSelected;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The modifiers are compared whole, not tested for the Ctrl bit, so Ctrl+Shift+Up is no
        // move and goes on to QListWidget.
        const bool moving = event->modifiers() == Qt::ControlModifier &&
                            (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down);
        if (event->matches(QKeySequence::Delete))
            RemoveSelected();
        else if (moving)
            MoveSelected(event->key() == Qt::Key_Up);
        else
            QListWidget::keyPressEvent(event);
    }
};

} // namespace

// Builds the widgets first and loads the playlist last, because ShowList() fills list_.
PlaylistDialog::PlaylistDialog(QWidget* parent) : QDialog(parent) {
    auto* list = new EntryList;
    list->RemoveSelected = [this] { RemoveSelected(); };
    list->MoveSelected = [this](bool up) { MoveSelected(up); };
    list_ = list;
    setWindowTitle(tr("Playlist"));
    list_->setAccessibleName(tr("Files to play"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);

    auto* buttons = new QVBoxLayout;
    const auto addButton = [&](const QString& text, void (PlaylistDialog::*handler)()) {
        auto* button = new QPushButton(text);
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
        // could press one of these instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    addButton(tr("Add &files..."), &PlaylistDialog::AddFiles);
    addButton(tr("Add fol&der..."), &PlaylistDialog::AddFolder);
    addButton(tr("&Remove"), &PlaylistDialog::RemoveSelected);
    addButton(tr("Move &up"), &PlaylistDialog::MoveUp);
    addButton(tr("Move do&wn"), &PlaylistDialog::MoveDown);
    addButton(tr("&Sort"), &PlaylistDialog::SortList);
    addButton(tr("&Load list..."), &PlaylistDialog::LoadList);
    addButton(tr("Sa&ve list..."), &PlaylistDialog::SaveList);
    buttons->addStretch();

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &PlaylistDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &PlaylistDialog::reject);

    // Everything but OK and Cancel scrolls when the screen is too small for it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list_, 1);
    row->addLayout(buttons);
    auto* content = new QWidget;
    // Makes content the parent of the list and the buttons, which were created without one.
    content->setLayout(row);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ContentScrollArea(content), 1);
    layout->addWidget(box);
    FitToScreen(*this, {640, 420});

    playlist_.Load(LocalFileSystem(), kPlaylistFile); // none yet: an empty list
    ShowList();
}

// Rebuilds every row from playlist_. Selection and current row are lost, so callers read
// SelectedRows() before this and call Select() after it.
void PlaylistDialog::ShowList() {
    list_->clear();
    for (const std::string& entry : playlist_.Entries()) {
        const QByteArray bytes = QByteArray::fromStdString(entry);
        auto* item = new QListWidgetItem(QFile::decodeName(bytes), list_);
        // The exact bytes travel with the item when it is dragged. The visible text is not used to
        // get them back, as decoding a name that is invalid in the local encoding can lose bytes.
        item->setData(Qt::UserRole, bytes);
    }
}

// Copies the widget's row order into playlist_. Dragging changes only the widget, so this must run
// before an operation that edits or saves playlist_; otherwise the next ShowList() would undo the
// drag.
void PlaylistDialog::TakeOrder() {
    std::vector<std::string> entries;
    for (int row = 0; row < list_->count(); ++row)
        entries.push_back(list_->item(row)->data(Qt::UserRole).toByteArray().toStdString());
    playlist_.SetEntries(std::move(entries));
}

// Adds whatever was chosen without asking IsPlayableFile(), so a file picked under "All files"
// goes in too. With nothing chosen the entries stay the same.
void PlaylistDialog::AddFiles() {
    const QStringList files =
        ChooseFiles(this, tr("Add files"), QFileDialog::ExistingFiles, {}, kMediaFilter);
    TakeOrder();
    for (const QString& file : files)
        playlist_.Add(Bytes(file));
    ShowList();
}

void PlaylistDialog::AddFolder() {
    // value(0) gives an empty string when the chooser returns no paths, which the check below
    // takes as cancelled.
    const QString folder = ChooseFiles(this, tr("Add folder"), QFileDialog::Directory).value(0);
    if (folder.isEmpty())
        return;
    TakeOrder();
    if (playlist_.AddFolder(Bytes(folder)) == 0)
        QMessageBox::information(
            this, windowTitle(),
            tr("The folder \"%1\" holds no files the media player plays.").arg(folder));
    ShowList();
}

// The rows come in the selection model's order, which need not be ascending; callers must not take
// the first as the lowest.
std::vector<std::size_t> PlaylistDialog::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(std::size_t(index.row()));
    return rows;
}

// Every row must exist in the widget, since item() gives null past the end; call it only after
// ShowList(). The first row also becomes the current one, so the keyboard goes on from there.
void PlaylistDialog::Select(const std::vector<std::size_t>& rows) {
    if (rows.empty())
        return;
    list_->setCurrentRow(int(rows.front()), QItemSelectionModel::ClearAndSelect);
    for (std::size_t row : rows)
        list_->item(int(row))->setSelected(true);
}

void PlaylistDialog::RemoveSelected() {
    TakeOrder();
    const std::vector<std::size_t> rows = SelectedRows();
    if (rows.empty())
        return;
    const std::size_t first = std::ranges::min(rows);
    // These positions fit playlist_ because TakeOrder() has just made its order equal to the rows.
    // With five entries and rows 3 and 4 removed, three are left and min(3, 2) selects row 2.
    playlist_.Remove(rows);
    ShowList();
    // The entry that took the first removed one's place is next, so Delete can go on.
    if (!playlist_.Entries().empty())
        Select({std::min(first, playlist_.Entries().size() - 1)});
}

// Selects the moved entries again at the positions Move() returns, so repeated presses carry the
// same entries along. With nothing selected, the order stays as it is.
void PlaylistDialog::MoveSelected(bool up) {
    TakeOrder();
    const std::vector<std::size_t> moved = playlist_.Move(SelectedRows(), up);
    ShowList();
    Select(moved);
}

// The button handlers take no arguments, as addButton's member pointer requires, so each direction
// has its own.
void PlaylistDialog::MoveUp() {
    MoveSelected(true);
}

void PlaylistDialog::MoveDown() {
    MoveSelected(false);
}

void PlaylistDialog::SortList() {
    TakeOrder();
    playlist_.Sort();
    ShowList();
}

// Needs no TakeOrder(), as a loaded list replaces the entries. On failure the widget is not
// rebuilt, so a dragged order stays visible and the next TakeOrder() picks it up.
void PlaylistDialog::LoadList() {
    const QString file =
        ChooseFiles(this, tr("Load list"), QFileDialog::ExistingFile, {}, kListFilter).value(0);
    if (file.isEmpty())
        return;
    if (!playlist_.LoadM3u(LocalFileSystem(), Bytes(file)))
        return SayFailed(tr("The list \"%1\" could not be read.").arg(file));
    ShowList();
}

// Writes only the chosen file; "playlist.tmp" still waits for OK.
void PlaylistDialog::SaveList() {
    const QString file =
        ChooseFiles(this, tr("Save list"), QFileDialog::AnyFile, {}, kListFilter, true).value(0);
    if (file.isEmpty())
        return;
    TakeOrder();
    if (!playlist_.SaveM3u(LocalFileSystem(), Bytes(file)))
        SayFailed(tr("The list could not be saved as \"%1\"; the file is unchanged.").arg(file));
}

void PlaylistDialog::SayFailed(const QString& what) {
    QMessageBox::warning(this, windowTitle(), what);
}

// A failed save returns before QDialog::accept(), so the editor stays open with its entries.
// Cancel goes to reject() and writes nothing.
void PlaylistDialog::accept() {
    TakeOrder();
    if (!playlist_.Save(LocalFileSystem(), kPlaylistFile))
        return SayFailed(tr("The playlist could not be saved in \"%1\"; it is unchanged.")
                             .arg(QString::fromLatin1(kPlaylistFile)));
    QDialog::accept();
}
