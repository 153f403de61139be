// Top-level windows on the test's X display, looked up by name, without Xlib's macros in the
// tests that use it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

class XWindows {
public:
    // nullptr when no display opens.
    static std::unique_ptr<XWindows> Open();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    // Width and height of each viewable top-level window of that name.
    std::vector<std::pair<int, int>> ViewableNamed(const std::string& name);

private:
    explicit XWindows(_XDisplay* display) : display_(display) {}
    _XDisplay* display_;
};
