// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start/open_display.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <QMessageLogger>

namespace {

struct THeldMessage {
    QtMsgType Type;
    std::string File, Function, Category;
    int Line;
    QString Text;
};

std::vector<THeldMessage> held;

// The display the toolkit connects to, as the user named it.
std::string DisplayName() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool wayland = platform ? std::string(platform).starts_with("wayland")
                                  : !std::getenv("DISPLAY") && std::getenv("WAYLAND_DISPLAY");
    const char* name = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    if (!name || !*name)
        return wayland ? "(WAYLAND_DISPLAY is not set)" : "(DISPLAY is not set)";
    return name;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The toolkit cannot go on; the process is half made, so it ends without cleaning up.
        std::fprintf(stderr, "chronella: cannot open the display %s\n", DisplayName().c_str());
        std::fflush(stderr);
        ::_exit(1);
    }
    held.push_back({type, context.file ? context.file : "",
                    context.function ? context.function : "",
                    context.category ? context.category : "default", context.line, text});
}

// Qt's own word that XDG_RUNTIME_DIR is not set: the program says itself what it goes without
// then (the remote control), and a screenshot needs no runtime folder.
bool RuntimeFolderWarning(const THeldMessage& message) {
    return message.Text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set");
}

void PassOn(const THeldMessage& message) {
    const QMessageLogger logger(message.File.c_str(), message.Line, message.Function.c_str(),
                                message.Category.c_str());
    const QByteArray text = message.Text.toLocal8Bit();
    switch (message.Type) {
    case QtDebugMsg:
        logger.debug("%s", text.constData());
        break;
    case QtInfoMsg:
        logger.info("%s", text.constData());
        break;
    case QtWarningMsg:
        logger.warning("%s", text.constData());
        break;
    default:
        logger.critical("%s", text.constData());
        break;
    }
}

} // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char* argv[]) {
    const QtMessageHandler before = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(before);
    for (const THeldMessage& message : held)
        if (!RuntimeFolderWarning(message))
            PassOn(message);
    held.clear();
    return app;
}
