// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/time_zone_watcher.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

// The file the C library takes the local zone from: /etc/localtime without TZ, else the file TZ
// names, a name without a leading "/" lying under TZDIR or the system's zone folder. A TZ that
// gives the rules themselves names a file that does not exist, and nothing is watched.
std::string ZoneFile() {
    const char* tz = std::getenv("TZ");
    if (!tz) {
        return "/etc/localtime";
    }
    std::string_view name = *tz ? tz : "Universal";
    if (name.front() == ':') {
        name.remove_prefix(1);
    }
    if (!name.empty() && name.front() == '/') {
        return std::string(name);
    }
    const char* folder = std::getenv("TZDIR");
    return std::string(folder && *folder ? folder : "/usr/share/zoneinfo") + "/" +
           std::string(name);
}

// With TZ unset, tzset reads /etc/localtime again when it is another file or was modified since.
// With TZ set it reads nothing while TZ keeps its value, so TZ passes through a rule of its own
// (which names no file) and back.
void ReadZoneAgain() {
    if (const char* tz = std::getenv("TZ")) {
        const std::string value = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        setenv("TZ", value.c_str(), 1);
    }
    tzset();
}

} // namespace

TimeZoneWatcher::TimeZoneWatcher(std::function<void()> changed)
    : changed_(std::move(changed)), file_(ZoneFile()) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) {
        return;
    }
    // The folder tells of a file put in place by a rename or deleted and created again, which is
    // how a zone is usually changed: /etc/localtime is a link that is replaced.
    const std::size_t slash = file_.rfind('/');
    const std::string folder = slash == 0 ? "/" : file_.substr(0, slash);
    name_ = file_.substr(slash + 1);
    inotify_add_watch(inotify_, folder.c_str(),
                      IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE);
    WatchFile();
    notifier_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnEvents(); });
}

TimeZoneWatcher::~TimeZoneWatcher() {
    notifier_.reset();
    if (inotify_ >= 0) {
        close(inotify_);
    }
}

// The file itself, through links, tells of a zone file rewritten in place or replaced where it
// lies (a link's target updated).
void TimeZoneWatcher::WatchFile() {
    if (fileWatch_ >= 0) {
        inotify_rm_watch(inotify_, fileWatch_);
    }
    fileWatch_ =
        inotify_add_watch(inotify_, file_.c_str(), IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF);
}

void TimeZoneWatcher::OnEvents() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    ssize_t length;
    while ((length = read(inotify_, buffer, sizeof buffer)) > 0) {
        for (ssize_t pos = 0; pos < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + pos);
            pos += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                continue;
            }
            changed =
                changed || event->wd == fileWatch_ || (event->len > 0 && name_ == event->name);
        }
    }
    if (changed) {
        WatchFile();
        ReadZoneAgain();
        if (changed_)
            changed_();
    }
}
