// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on the test's X server with its sound going to a private sound server, whose
// null sink's monitor is recorded from before the program starts.
#pragma once

#include "tests/monitor_recording.h"
#include "tests/program_readback.h"
#include "tests/running_clock.h"

#include <fstream>
#include <memory>
#include <string>

#include <QThread>

class RecordedClock : public RunningClock {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(desktop.StartSoundServer());
        BeforeRecording();
        if (HasFatalFailure())
            return;
        recording = std::make_unique<MonitorRecording>(desktop.Sound(), "chronella.monitor",
                                                       dir.filePath("monitor.raw").toStdString());
    }
    void TearDown() override {
        RunningClock::TearDown();
        recording.reset();
    }
    // What the test prepares once the sound server runs: files, settings, environment.
    virtual void BeforeRecording() {}

    static constexpr std::size_t BytesPerSecond = 44100 * 4;

    // The program's windows on screen other than the clock's: its message boxes.
    QStringList Messages() const {
        QStringList ids = RunTool("xdotool", {"search", "--onlyvisible", "--pid",
                                              QString::number(chronella.processId())})
                              .split('\n', Qt::SkipEmptyParts);
        ids.removeAll(window);
        return ids;
    }
    // Answers each message box with its default button.
    void CloseMessages() const {
        for (const QString& id : Messages())
            RunTool("xdotool", {"windowfocus", "--sync", id, "key", "Return"});
    }
    // The clock's window as it looks with no message box over it.
    QImage Seen() const {
        const QStringList messages = Messages();
        for (const QString& id : messages)
            RunTool("xdotool", {"windowmove", "--sync", id, "600", "600"});
        if (!messages.isEmpty())
            QThread::msleep(300); // for the clock to draw what the box uncovered
        return Grab();
    }

    // The labels show these captions.
    bool Shows(const std::string& mode, const std::string& track) const {
        using namespace program_readback;
        const QImage shown = Seen();
        return WindowLabelMap(shown, kModeLabel) == CaptionMap(mode) &&
               WindowLabelMap(shown, kTrackLabel) == CaptionMap(track);
    }
    // The last of the recording as it stands, silence included.
    std::string Recent(std::size_t bytes) const {
        std::ifstream in(dir.filePath("monitor.raw").toStdString(),
                         std::ios::binary | std::ios::ate);
        const auto size = std::size_t(in.tellg()) / 4 * 4;
        if (!in || size < bytes)
            return {};
        std::string tail(bytes, '\0');
        in.seekg(std::streamoff(size - bytes));
        in.read(tail.data(), std::streamsize(bytes));
        return tail;
    }
    // The tone of the last 0.3 seconds.
    bool Hears(int hertz) const {
        const std::string recent = Recent(BytesPerSecond * 3 / 10);
        return !recent.empty() && program_readback::ToneShare(recent, hertz) > 0.5;
    }
    bool SilentForASecond() const {
        const std::string recent = Recent(BytesPerSecond);
        return !recent.empty() && recent == std::string(recent.size(), '\0');
    }

    std::unique_ptr<MonitorRecording> recording;
};
