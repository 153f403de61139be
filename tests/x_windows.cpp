// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_windows.h"

#include <X11/Xlib.h>

// Finds top-level X windows by exact title over its own display connection, which lasts as long as
// the object; Open gives null when no display can be reached. ViewableNamed and RequestClose both
// start from the matches of Named.
std::unique_ptr<XWindows> XWindows::Open() {
    Display* display = XOpenDisplay(nullptr);
    return display != nullptr ? std::unique_ptr<XWindows>(new XWindows(display)) : nullptr;
}

XWindows::~XWindows() {
    XCloseDisplay(display_);
}

std::vector<unsigned long> XWindows::Named(const std::string& name) {
    std::vector<unsigned long> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    // Lists direct children of the root, so a window reparented into a frame isn't found.
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        char* title = nullptr;
        if (XFetchName(display_, children[i], &title) != 0 && title != nullptr && name == title) {
            found.push_back(children[i]);
        }
        XFree(title);
    }
    XFree(children);
    return found;
}

std::vector<std::pair<int, int>> XWindows::ViewableNamed(const std::string& name) {
    std::vector<std::pair<int, int>> found;
    for (const Window window : Named(name)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.emplace_back(attributes.width, attributes.height);
        }
    }
    return found;
}

void XWindows::RequestClose(const std::string& name) {
    for (const Window window : Named(name)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        // With no event mask the message goes to the client that created the window, which decides
        // whether to close.
        XSendEvent(display_, window, False, NoEventMask, &event);
    }
    // Waits for the server to process the events, not for the client to react.
    XSync(display_, False);
}
