// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Asks each top-level window of that name to close, as a desktop's close button does.
    void RequestClose(const std::string& name);

private:
    // The top-level windows of that name.
    std::vector<unsigned long> Named(const std::string& name);

    explicit XWindows(_XDisplay* display) : display_(display) {}
    _XDisplay* display_;
};
