// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_service.h"

#include "app/desktop/mpris_player.h"
#include "app/desktop/mpris_root.h"

#include <unistd.h>

namespace {

// Puts one object on the session bus and claims a name for it. Two interface adaptors hang on that
// object, and name_ records whether a name is held. The players are followed only from a
// successful Register until destruction.
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kServiceName = "org.mpris.MediaPlayer2.chronella";

} // namespace

MprisService::MprisService(ClockWindow& window, QDBusConnection bus)
    : bus_(bus), player_(new MprisPlayer(this, window, bus)) {
    new MprisRoot(this, window, bus);
}

MprisService::~MprisService() {
    // Empty unless Register succeeded, so there is nothing to undo.
    if (name_.isEmpty())
        return;
    player_->Follow(false);
    bus_.unregisterObject(kObjectPath);
    bus_.unregisterService(name_);
}

bool MprisService::Register() {
    if (!bus_.isConnected() ||
        !bus_.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // A second clock takes a name of its own, as the desktop expects of a player's instances.
    for (const QString& name : {QString(kServiceName), QString(kServiceName) + ".instance" +
                                                           QString::number(::getpid())}) {
        if (bus_.registerService(name)) {
            name_ = name;
            player_->Follow(true);
            return true;
        }
    }
    // Both names were refused: the object comes off again, so that false leaves nothing
    // registered.
    bus_.unregisterObject(kObjectPath);
    return false;
}
