// The real program on the test's X server with its sound going to a private sound server, whose
// null sink's monitor is recorded from before the program starts.
#pragma once

#include "tests/monitor_recording.h"
#include "tests/pulse_server.h"
#include "tests/running_clock.h"

#include <memory>

class RecordedClock : public RunningClock {
protected:
    void BeforeStart() override {
        server = std::make_unique<PulseServer>();
        ASSERT_TRUE(server->Running()) << server->Log();
        BeforeRecording();
        if (HasFatalFailure())
            return;
        recording = std::make_unique<MonitorRecording>(*server, "chronella.monitor",
                                                       dir.filePath("monitor.raw").toStdString());
    }
    void TearDown() override {
        RunningClock::TearDown();
        recording.reset();
        server.reset();
    }
    // What the test prepares once the sound server runs: files, settings, environment.
    virtual void BeforeRecording() {}

    std::unique_ptr<PulseServer> server;
    std::unique_ptr<MonitorRecording> recording;
};
