// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop a whole-program test gives the program, laid out as bench/private_desktop.sh lays a
// benchmark's. The X server is the test process's own (private_x_server.cpp); the other parts are
// started where a test asks for them, each pointing this process's environment (which the
// program and the test's tools inherit) at itself, and end with the desktop.
//   StartSoundServer()        a PulseAudio server with the null sink "chronella" (PulseServer);
//                             HOME holds an ALSA configuration whose default device and mixer are
//                             it
//   StartSessionBus()         a session bus, in DBUS_SESSION_BUS_ADDRESS
//   StartSystemBus(LOGIND)    a system bus with the logind stand-in LOGIND on it, which accepts
//                             what it is asked, in DBUS_SYSTEM_BUS_ADDRESS
#pragma once

#include "tests/private_bus.h"
#include "tests/pulse_server.h"

#include <gtest/gtest.h>
#include <memory>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateDesktop {
public:
    PrivateDesktop() = default;
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;
    ~PrivateDesktop() {
        logind_.kill();
        logind_.waitForFinished();
    }

    ::testing::AssertionResult StartSoundServer() {
        sound_ = std::make_unique<PulseServer>();
        if (!sound_->Running())
            return ::testing::AssertionFailure()
                   << "the sound server does not start: " << sound_->Log();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult StartSessionBus() {
        return StartBus(sessionBus_, sessionAddress_, "DBUS_SESSION_BUS_ADDRESS");
    }
    ::testing::AssertionResult StartSystemBus(const char* logind) {
        auto started = StartBus(systemBus_, systemAddress_, "DBUS_SYSTEM_BUS_ADDRESS");
        return started ? StartStandIn(logind_, logind, systemAddress_, "accept") : started;
    }

    PulseServer& Sound() const { return *sound_; }
    const QString& SessionBus() const { return sessionAddress_; }
    // The logind stand-in: the lines it prints, and "sleep" and "resume" written to it.
    QProcess& Logind() { return logind_; }

private:
    ::testing::AssertionResult StartBus(PrivateBus& bus, QString& address, const char* variable) {
        address = bus.Start(folder_.path());
        if (address.isEmpty())
            return ::testing::AssertionFailure() << "dbus-daemon did not start";
        qputenv(variable, address.toLocal8Bit());
        return ::testing::AssertionSuccess();
    }

    // Declared in the order they start: each part ends before those it runs on.
    QTemporaryDir folder_; // the buses' sockets
    std::unique_ptr<PulseServer> sound_;
    PrivateBus sessionBus_, systemBus_;
    QString sessionAddress_, systemAddress_;
    QProcess logind_;
};
