// The playlist editor: the list of "playlist.tmp" with buttons to add files and folders, remove,
// sort, and load and save M3U lists; entries are reordered by dragging them. OK writes the list.
#pragma once

#include "companions/queuewin/playlist.h"

#include <QDialog>

class QListWidget;

class PlaylistDialog : public QDialog {
public:
    explicit PlaylistDialog(QWidget* parent = nullptr);

    void accept() override;

private:
    void ShowList();
    void TakeOrder();
    void AddFiles();
    void AddFolder();
    void RemoveSelected();
    void SortList();
    void LoadList();
    void SaveList();
    void SayFailed(const QString& what);

    Playlist playlist_;
    QListWidget* list_;
};
