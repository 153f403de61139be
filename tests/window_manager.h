// SPDX-License-Identifier: GPL-3.0-or-later
// A small window manager on the test's X server that iconifies and de-iconifies windows as the
// ICCCM says, with no notification area: a minimised window goes to the taskbar.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

class SmallWindowManager {
public:
    // Starts it with its configuration written into `folder`; false when it did not start.
    bool Start(const QDir& folder) {
        QFile config(folder.filePath("twmrc"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("NoTitle\nIconifyByUnmapping\nBorderWidth 0\nTitleFont \"fixed\"\n"
                     "ResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\n"
                     "IconManagerFont \"fixed\"\n");
        config.close();
        process_.start("twm", {"-f", config.fileName()});
        if (!process_.waitForStarted())
            return false;
        QThread::msleep(500);
        return true;
    }
    ~SmallWindowManager() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};
