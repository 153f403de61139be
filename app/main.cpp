// Chronella: builds the application, wires the clock to the desktop's services and shows the
// window.
#include "app/clock_window.h"
#include "app/mpris_service.h"
#include "app/termination_signals.h"
#include "audio/alsa_mixer.h"
#include "audio/wave_player.h"
#include "media/media_device.h"
#include "platform/clock_source.h"
#include "platform/control_client.h"
#include "platform/control_protocol.h"
#include "platform/control_server.h"
#include "platform/file_forwarding.h"
#include "platform/system_shutdown.h"
#include "platform/tick_counter.h"
#include "platform/time_zone_watcher.h"
#include "timekeeping/bleep_int.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

namespace {

// Runs the program from its arguments to the end of the event loop. A macro to send, a bad line or
// files taken by a running clock end it before any window exists. Otherwise the devices are
// opened, the window is built on them, and either one picture is saved or the services are
// attached and the loop starts. The objects are locals of main, so the order they are declared in
// is also their order of lifetime.
struct TOptions {
    const char* Screenshot = nullptr;
    const char* CdImage = nullptr;
    std::vector<std::string> Files; // to play
};

bool ParseOptions(int argc, char* argv[], TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        // An option without its value fails both tests here and, starting with a dash, ends in the
        // refusal: "chronella --cd-image" alone gets the usage text.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue)
            options.Screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--cd-image") == 0 && hasValue)
            options.CdImage = argv[++i];
        else if (argv[i][0] != '-')
            options.Files.emplace_back(argv[i]);
        else
            return false;
    }
    return true;
}

std::string CurrentFolder() {
    // With an error code the call does not throw; a folder that cannot be read comes back as an
    // empty string.
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Paints the window once at the current time and writes its 160 x 75 pixels to a PNG file.
int Screenshot(ClockWindow& window, const char* file) {
    TClock& clock = window.Clock();
    // No event loop runs for a picture, so the time is set by hand before painting.
    clock.Face().SetFaceTime(ClockTimeNow(SystemClock()));
    window.RepaintAll();
    if (!window.Panel().save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "chronella: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Handled before the options, which do not know "--send": with no macro, or with more
    // arguments, it falls through to the usage text and status 2.
    if (argc == 3 && std::strcmp(argv[1], "--send") == 0)
        return SendMacroCommand(argv[2]);
    TOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: chronella [--cd-image DISC.cue] [FILE...]\n"
            "       chronella [--cd-image DISC.cue] --screenshot PICTURE.png\n"
            "       chronella --send MACRO\n"
            "  FILE          play a media file, or a list file (.m3u, .m3u8), in the clock\n"
            "                already running, or in this one when none is\n"
            "  --cd-image    play a disc image; the .bin beside the .cue with the\n"
            "                same name holds its audio\n"
            "  --screenshot  paint the window once and write it to a PNG file\n"
            "  --send        run a macro in the running clock: \"mmd FILE\", \"m3u LIST\"\n"
            "                or \"cda TrackNN.cda\"; exit status 0 processed, 1 error,\n"
            "                2 no clock running\n");
        return 2;
    }
    const std::string currentFolder = CurrentFolder();
    // A status means the files were dealt with and this process ends with it; an empty result
    // means carrying on as the clock that plays them.
    if (!options.Files.empty() && !options.Screenshot)
        if (const std::optional<int> status =
                ForwardFilesToRunningClock(options.Files, currentFolder))
            return *status;
    // A picture needs no screen: without one, draw off-screen.
    if (options.Screenshot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    ClockWindow::ChoosePresentPath();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Qt chooses its platform while this is constructed, so the environment variable and the
    // rounding policy have to be set before it.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Chronella");
    const TimeZoneWatcher timeZone; // the face, alarm and gong follow a change of zone

    if (options.CdImage)
        SetCdImage(options.CdImage);
    TSpeakerDevices speaker = OpenSpeakerDevices();
    // Bleep gets plain pointers to devices that speaker owns, so speaker is declared first and
    // destroyed after it.
    BleepInt bleep(speaker.Tone.get(), speaker.Ports.get(), SystemTicks(),
                   [] { QCoreApplication::processEvents(); });
    const std::unique_ptr<WavePlayer> wave = OpenWavePlayer();
    std::unique_ptr<SystemShutdown> shutdown = OpenLogindShutdown();
    AlsaMixer mixer;

    // Declared after everything it is handed by reference, so it is destroyed before them.
    ClockWindow window(SystemClock(), bleep, *wave, *shutdown, mixer, SystemMedia());
    // Leaves before the remote control and the bus service are set up, so taking a picture does
    // not touch either.
    if (options.Screenshot)
        return Screenshot(window, options.Screenshot);
    std::string controlError;
    const auto control = ControlServer::ListenForThisProgram(
        [&window](const std::vector<std::string>& lines) { return window.ExecuteMacro(lines); },
        controlError);
    if (!control)
        std::fprintf(stderr, "chronella: no remote control: %s\n", controlError.c_str());
    // The desktop's media keys and sound menu reach the players; without a session bus they
    // simply do not.
    MprisService mpris(window, QDBusConnection::sessionBus());
    mpris.Register();
    CloseOnTerminationSignals([&window] { window.Clock().WMEndSession(); });
    window.show();
    // The files given play once the loop runs, as they would when handed over by remote control.
    QTimer::singleShot(0, &window, [&window, &options, &currentFolder] {
        // One macro for each file, in command line order. The references captured here stay valid
        // because main does not return until the loop has ended.
        for (const std::string& file : options.Files)
            window.ExecuteMacro(SplitMacroLines(FileForwardingMacro(file, currentFolder)));
    });
    return QApplication::exec();
}
