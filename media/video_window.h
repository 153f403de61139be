// SPDX-License-Identifier: GPL-3.0-or-later
// A plain top-level window on the desktop's X display in which a file device shows its video.
// The window lives as long as this object; closing it from the desktop only hides it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct _XDisplay;

class VideoWindow {
public:
    // An unmapped window titled with `title`, or nullptr when there is no display.
    static std::unique_ptr<VideoWindow> Open(const std::string& title);
    ~VideoWindow();
    VideoWindow(const VideoWindow&) = delete;
    VideoWindow& operator=(const VideoWindow&) = delete;

    // The X window id, for a video sink to draw into.
    std::uintptr_t Handle() const { return window_; }
    // Sizes the window to the picture and puts it on the screen.
    void Show(int width, int height);
    // Answers the desktop's requests: a close request hides the window.
    void Poll();

private:
    VideoWindow(_XDisplay* display, unsigned long window, unsigned long deleteRequest)
        : display_(display), window_(window), deleteRequest_(deleteRequest) {}

    _XDisplay* display_;
    unsigned long window_;
    unsigned long deleteRequest_; // the WM_DELETE_WINDOW atom
};
