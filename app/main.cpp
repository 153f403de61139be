// Chronella: builds the application and shows the clock window.
#include "app/clock_window.h"
#include "platform/clock_source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>

namespace {

// Paints the window once at the current time and writes its 160 x 75 pixels to a PNG file.
int Screenshot(ClockWindow& window, const char* file) {
    TClock& clock = window.Clock();
    clock.FaceTime = ClockTimeNow(SystemClock());
    window.RepaintAll();
    if (!window.Panel().save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "chronella: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: chronella [--screenshot FILE.png]\n");
            return 2;
        }
    }
    // A picture needs no screen: without one, draw off-screen.
    if (screenshot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Chronella");

    ClockWindow window(SystemClock());
    if (screenshot)
        return Screenshot(window, screenshot);
    window.show();
    return QApplication::exec();
}
