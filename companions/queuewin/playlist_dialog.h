// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor: the list of "playlist.tmp" with buttons to add files and folders, remove,
// move, sort, and load and save M3U lists; entries are also reordered by dragging them or with
// Ctrl+Up and Ctrl+Down, and Delete removes them. OK writes the list.
#pragma once

#include "companions/queuewin/playlist.h"

#include <cstddef>
#include <vector>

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
    std::vector<std::size_t> SelectedRows() const;
    void Select(const std::vector<std::size_t>& rows);
    void RemoveSelected();
    void MoveSelected(bool up);
    void MoveUp();
    void MoveDown();
    void SortList();
    void LoadList();
    void SaveList();
    void SayFailed(const QString& what);

    Playlist playlist_;
    QListWidget* list_;
};
