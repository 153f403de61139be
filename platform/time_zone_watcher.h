// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the local time follow a change of the system's time zone while the program runs
// (a new zone set by the user, on travel or by automatic zone switching). The C library reads
// the zone once; this watches the file it reads it from (/etc/localtime, or the file TZ names)
// and has the library read the zone again when that file is replaced or rewritten, so every
// later reading of the clock is in the new zone, then calls its handler. The clock's own readings
// check nothing. Works on the Qt event loop; without inotify the zone stays the one read at
// start.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

class TimeZoneWatcher {
public:
    explicit TimeZoneWatcher(std::function<void()> changed = {});
    ~TimeZoneWatcher();
    TimeZoneWatcher(const TimeZoneWatcher&) = delete;
    TimeZoneWatcher& operator=(const TimeZoneWatcher&) = delete;

private:
    void WatchFile();
    void OnEvents();

    std::function<void()> changed_;
    std::string file_; // the zone file, as the C library names it
    std::string name_; // its name within its folder
    int inotify_ = -1;
    int fileWatch_ = -1; // on the file itself, through links; renewed after every change
    std::unique_ptr<QSocketNotifier> notifier_;
};
