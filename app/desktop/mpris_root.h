// SPDX-License-Identifier: GPL-3.0-or-later
// org.mpris.MediaPlayer2: the program itself, which the desktop can raise or end.
#pragma once

#include "app/desktop/mpris_interface.h"

class ClockWindow;

class MprisRoot final : public MprisInterface {
public:
    explicit MprisRoot(ClockWindow& window) : window_(window) {}
    QString Name() const override;
    QString Introspection() const override;
    QVariantMap Properties() override;
    QDBusMessage Call(const QDBusMessage& call) override;
    QDBusMessage SetProperty(const QDBusMessage& call, const QString& name,
                             const QVariant& value) override;

private:
    ClockWindow& window_;
};
