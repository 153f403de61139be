// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop that records the notices it is given.
#pragma once

#include "platform/desktop_notifier.h"

#include <vector>

class RecordingNotifier final : public DesktopNotifier {
public:
    void Notify(const TDesktopNotice& notice) override { Notices.push_back(notice); }
    std::vector<TDesktopNotice> Notices;
};
