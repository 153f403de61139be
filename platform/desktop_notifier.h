// SPDX-License-Identifier: GPL-3.0-or-later
// Notices on the desktop: the alarm, the end of a countdown, a coming shut-down and the
// reminders leave a trace on screen that stays until the user dismisses it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct TDesktopNotice {
    enum class Urgency : std::uint8_t { Low = 0, Normal = 1, Critical = 2 };

    std::string Summary; // one line of plain text
    std::string Body;    // plain text; empty for none
    Urgency Level = Urgency::Normal;
    bool OffersStop = false;   // a "Stop" action that silences the alert sound
    bool OffersSnooze = false; // a "Snooze" action: the alarm rings again later
    bool OfAlarm = false;      // the alarm's notice, or its snooze's: Stop also ends a snooze
};

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Hands the notice to the desktop and returns at once; each call is a notice of its own.
    // Without a notification server nothing is shown and nothing is reported.
    virtual void Notify(const TDesktopNotice& notice) = 0;
};

// What the user can do with a notice shown by this program.
struct TNoticeActions {
    std::function<void(bool ofAlarm)> Stop; // "Stop" was chosen, on the alarm's notice or not
    std::function<void()> Snooze;           // "Snooze" was chosen
    std::function<void()> Activate;         // the notice itself was clicked
};

// org.freedesktop.Notifications on the session bus, or on the bus at `busAddress` when given.
std::unique_ptr<DesktopNotifier>
OpenDesktopNotifier(TNoticeActions actions,
                    const std::optional<std::string>& busAddress = std::nullopt);

// The body a notification server is sent for a text: a long text cut to `maxCharacters` (UTF-16
// units, never half a character) ending in an ellipsis, invalid UTF-8 replaced, and for a server
// that reads the body as its subset of HTML (`markup`), the markup characters escaped so that
// they show as written.
std::string NoticeBodyText(const std::string& text, bool markup, std::size_t maxCharacters = 200);
