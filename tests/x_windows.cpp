#include "x_windows.h"

#include <X11/Xlib.h>

std::unique_ptr<XWindows> XWindows::Open() {
    Display* display = XOpenDisplay(nullptr);
    return display != nullptr ? std::unique_ptr<XWindows>(new XWindows(display)) : nullptr;
}

XWindows::~XWindows() {
    XCloseDisplay(display_);
}

std::vector<std::pair<int, int>> XWindows::ViewableNamed(const std::string& name) {
    std::vector<std::pair<int, int>> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display_, children[i], &title) != 0 && title != nullptr && name == title &&
            XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.emplace_back(attributes.width, attributes.height);
        }
        XFree(title);
    }
    XFree(children);
    return found;
}
