// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon as Qt images: for the window and the notification area, and for the icon
// files the build installs.
#pragma once

#include <QIcon>
#include <QImage>

// The icon `size` pixels square, transparent around its rounded tile.
QImage ProgramIconImage(int size);
QIcon ProgramIcon();
