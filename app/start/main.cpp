// SPDX-License-Identifier: GPL-3.0-or-later
// Chronella: builds the application, wires the clock to the desktop's services and shows the
// window.
#include "app/desktop/mpris_service.h"
#include "app/start/command_line.h"
#include "app/start/open_display.h"
#include "app/start/qt_platform_choice.h"
#include "app/start/termination_signals.h"
#include "app/window/clock_window.h"
#include "app/window/window_icon.h"
#include "audio/alsa_mixer.h"
#include "audio/wave_player.h"
#include "media/media_device.h"
#include "platform/clock_source.h"
#include "platform/control_client.h"
#include "platform/control_protocol.h"
#include "platform/control_server.h"
#include "platform/desktop_notifier.h"
#include "platform/file_forwarding.h"
#include "platform/settings_folder.h"
#include "platform/system_shutdown.h"
#include "platform/system_sleep.h"
#include "platform/tick_counter.h"
#include "platform/time_zone_watcher.h"
#include "platform/wall_clock_watcher.h"
#include "players/files_to_play.h"
#include "timekeeping/bleep_int.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

namespace {

std::string CurrentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Paints the window once at the current time and writes its 160 x 75 pixels to a PNG file.
int Screenshot(ClockWindow& window, const char* file) {
    window.Clock().ApplicationRestore(); // the face at the time now
    window.RepaintAll();
    if (!window.Panel().save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "chronella: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

// A start from the desktop's launcher keeps its files in the settings folder; where that cannot
// be, it says why and keeps them in the current folder.
void EnterDesktopSettingsFolder(const std::string& currentFolder) {
    const std::string error =
        EnterSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), "chronella");
    if (!error.empty())
        std::fprintf(stderr, "chronella: no settings folder: %s; using the current folder %s\n",
                     error.c_str(), currentFolder.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    const TCommandLine options = ParseCommandLine(argc, argv);
    switch (options.Action) {
    case TCommandLine::TAction::Bad:
        PrintMistake(options);
        return 2;
    case TCommandLine::TAction::Help:
        PrintUsage(stdout);
        return 0;
    case TCommandLine::TAction::Version:
        std::printf("%s\n", VersionText().c_str());
        return 0;
    case TCommandLine::TAction::Send: {
        // A file the macro names is checked as the files to play are.
        const std::string macro = MacroWithAbsolutePath(options.Macro, CurrentFolder());
        if (const std::string error = MacroFileError(macro); !error.empty()) {
            std::fprintf(stderr, "chronella: %s\n", error.c_str());
            return 1;
        }
        return SendMacroCommand(macro);
    }
    case TCommandLine::TAction::Run:
        break;
    }
    const std::string currentFolder = CurrentFolder();
    // The files are checked before they are handed over, to the clock running or to this one.
    std::optional<TFilesToPlay> files;
    if (!options.Files.empty() && !options.Screenshot) {
        files.emplace(options.Files, currentFolder);
        for (const std::string& error : files->Errors())
            std::fprintf(stderr, "chronella: %s\n", error.c_str());
        if (!files->Errors().empty())
            return 1;
    }
    if (!options.Screenshot && !options.NewInstance) {
        // One clock at a time: a running clock takes the files, or comes up itself.
        if (files) {
            if (const std::optional<int> status = RunMacroInRunningClock(files->Macro()))
                return *status;
        } else if (ShowRunningClock()) {
            return 0;
        }
    }
    if (options.Desktop && !options.Screenshot)
        EnterDesktopSettingsFolder(currentFolder);
    if (const char* platform =
            ChooseQtPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                             std::getenv("DISPLAY"), options.Screenshot != nullptr))
        setenv("QT_QPA_PLATFORM", platform, 1);

    ClockWindow::ChoosePresentPath();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    const std::unique_ptr<QApplication> app = OpenDisplay(argc, argv);
    QApplication::setApplicationName("Chronella");
    // The desktop finds the launcher, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName("chronella");
    QApplication::setWindowIcon(ProgramIcon());
    ClockWindow* clockWindow = nullptr;

    if (options.CdImage)
        if (const std::string problem = SetCdImage(options.CdImage); !problem.empty())
            std::fprintf(stderr, "chronella: cannot play the disc image %s: %s\n", options.CdImage,
                         problem.c_str());
    TSpeakerDevices speaker = OpenSpeakerDevices();
    BleepInt bleep(speaker.Tone.get(), speaker.Ports.get(), SystemTicks(),
                   [] { QCoreApplication::processEvents(); });
    const std::unique_ptr<WavePlayer> wave = OpenWavePlayer();
    std::unique_ptr<SystemShutdown> shutdown = OpenLogindShutdown();
    AlsaMixer mixer;

    // A notice's "Stop" silences the alert sound (and ends the alarm's snooze), "Snooze" snoozes
    // the alarm; clicking a notice brings the window up as the tray icon does.
    const std::unique_ptr<DesktopNotifier> notifier = OpenDesktopNotifier(
        {[&clockWindow](bool ofAlarm) {
             if (clockWindow)
                 clockWindow->Run([ofAlarm](TClock& clock) { clock.NoticeStop(ofAlarm); });
         },
         [&clockWindow] {
             if (clockWindow)
                 clockWindow->Run([](TClock& clock) { clock.NoticeSnooze(); });
         },
         [&clockWindow] {
             if (clockWindow)
                 clockWindow->Clock().TrayIcon1Click();
         }});
    // Without a system bus or logind the clock is simply not told of a suspend; a resume does a
    // tick's work at once.
    const auto asTick = [&clockWindow](void (TClock::*handler)()) {
        return [&clockWindow, handler] {
            if (clockWindow)
                clockWindow->RunAsTick([handler](TClock& clock) { (clock.*handler)(); });
        };
    };
    const std::unique_ptr<SystemSleep> sleep =
        OpenLogindSleep({asTick(&TClock::BeforeSleep), asTick(&TClock::AfterResume)});
    ClockWindow window(SystemClock(), bleep, *wave, *shutdown, mixer, SystemMedia(), *notifier,
                       *sleep);
    clockWindow = &window;
    if (options.Screenshot)
        return Screenshot(window, options.Screenshot);
    // The face, the alarm and the gong follow a new time zone and a wall clock set or moved on by
    // a resume at once, without waiting for the next second.
    // The alarm's wake-up time moves with the zone.
    const TimeZoneWatcher timeZone([&window] {
        window.Run([](TClock& clock) { clock.TimeZoneChanged(); });
        window.TickAtOnce("zone changed");
    });
    const WallClockWatcher wallClock([&window] { window.TickAtOnce("clock set"); });
    // A second clock started on purpose leaves the remote control to the first.
    std::unique_ptr<ControlServer> control;
    if (!options.NewInstance) {
        std::string controlError;
        control = ControlServer::ListenForThisProgram(
            [&window](const std::vector<std::string>& lines) { return window.ExecuteMacro(lines); },
            controlError);
        if (control)
            control->SetShowHandler([&window] { window.BringUp(); });
        else
            std::fprintf(stderr, "chronella: no remote control: %s\n", controlError.c_str());
    }
    // The desktop's media keys and sound menu reach the players; without a session bus they
    // simply do not.
    MprisService mpris(window, QDBusConnection::sessionBus());
    mpris.Register();
    CloseOnTerminationSignals([&window] { window.Clock().WMEndSession(); });
    window.show();
    // The files given play once the loop runs, as they would when handed over by remote control;
    // the list made of several is removed as soon as the clock has read it.
    QTimer::singleShot(0, &window, [&window, &files] {
        if (files)
            window.ExecuteMacro(SplitMacroLines(files->Macro()));
        files.reset();
    });
    return QApplication::exec();
}
