// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/video_window.h"

#include <X11/Xlib.h>
#include <algorithm>

namespace {

constexpr int InitialSize = 320; // until the picture's size is known

} // namespace

std::unique_ptr<VideoWindow> VideoWindow::Open(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, InitialSize, InitialSize, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());
    // Desktops show this one; the name is the file's own bytes, UTF-8 on this system.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    // Without this protocol the desktop would close the window by cutting the connection, which
    // ends the whole program.
    Atom deleteRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteRequest, 1);
    XFlush(display);
    return std::unique_ptr<VideoWindow>(new VideoWindow(display, window, deleteRequest));
}

VideoWindow::~VideoWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void VideoWindow::Show(int width, int height) {
    XResizeWindow(display_, window_, unsigned(std::max(width, 1)), unsigned(std::max(height, 1)));
    XMapRaised(display_, window_);
    XFlush(display_);
}

void VideoWindow::Poll() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == deleteRequest_) {
            XUnmapWindow(display_, window_);
        }
    }
    XFlush(display_);
}
