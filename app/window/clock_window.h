// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt front end: a borderless 160 x 75 window that presents TClock's paint surfaces, runs
// its tick on a timer and forwards window, mouse, tray and session events to its handlers. The
// timer is a precise one-shot, armed after each tick for the next one: just after the next
// second begins, or at the next step of "TaskSpeed" while something moves.
#pragma once

#include "app/clock/clock.h"
#include "app/window/accessible_clock.h"
#include "app/window/tick_times.h"
#include "platform/window_host.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QBasicTimer>
#include <QImage>
#include <QRegion>
#include <QSystemTrayIcon>
#include <QWidget>

class ClockWindow final : public QWidget, public WindowHost {
public:
    // The window itself is the clock's host; the other services come from main.
    ClockWindow(const ClockSource& clock, BleepInt& bleep, WavePlayer& wave,
                SystemShutdown& shutdown, Mixer& mixer, MediaSystem& media,
                DesktopNotifier& notifier, SystemSleep& sleep);
    ~ClockWindow() override;
    // Picks how the window's pixels reach the screen; call before the application is created.
    static void ChoosePresentPath();

    TClock& Clock() { return clock_; }
    // The panel as it stands: every surface at its place, clipped to 160 x 75.
    const QImage& Panel() const { return panel_; }
    // What the platform does when the window is first shown, restored or uncovered: each
    // surface is filled with "Background" and painted again, and the window shows it.
    void RepaintAll();
    // Runs a command of the remote control (one of the clock's, or a macro) and shows what it
    // drew. The error that ended it is returned for the client's answer and shown in the message
    // box once the answer is on its way, so the box never holds a waiting client.
    using Command = std::function<std::optional<std::string>(TClock&)>;
    std::optional<std::string> RunCommand(const Command& command);
    std::optional<std::string> ExecuteMacro(const std::vector<std::string>& lines);
    // A second start of the program asks for the window: it comes back from the notification
    // area or the taskbar, and is raised.
    void BringUp();
    // Runs a handler of the clock for the desktop's controls, and shows what it drew.
    void Run(const std::function<void(TClock&)>& handler);
    // The time changed under the clock (the wall clock set, a resume, a new time zone): the
    // tick runs now rather than at its time, and its log says why.
    void TickAtOnce(const char* why);
    // The same for a handler that does a tick's work out of turn (a wake-up timer, a resume): a
    // message box it raises waits until it is over, as one raised by the tick does.
    void RunAsTick(const std::function<void(TClock&)>& handler);

    // WindowHost
    void Terminate(int exitCode) override;
    void Close() override;
    TRect PrimaryScreenArea() const override;
    bool OnAnyScreen(const TRect& area) const override;
    TPoint CursorPos() const override;
    TPoint WindowPos() const override;
    void MoveWindow(int left, int top) override;
    void SetStayOnTop(bool onTop) override;
    void Minimize() override;
    void Restore() override;
    bool WindowShown() const override;
    void RepaintWindow() override;
    void SetTaskSpeed(int milliseconds) override;
    void PopupMenu(TPopupMenu& menu, int x, int y) override;
    void ShowMessage(std::string_view text) override;
    void ProcessMessages() override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The areas of the panel with mouse handlers of their own; the rest is the face.
    enum class Area { Face, Buttons, Volume };
    enum class MouseAction { Down, Move, Up };
    struct Surface {
        Canvas* Pixels;
        QPoint Origin;
    };

    // `atOnce` says why a tick runs before its time; null for the timer's.
    void Tick(const char* atOnce = nullptr);
    // Arms the timer for the next tick after a reading of the clocks, at the step of what moves
    // now; stops it when "TaskSpeed" does.
    void ScheduleTick(int millisecond, std::int64_t steadyMilliseconds);
    // A handler may have set something moving or stopped it, or changed "TaskSpeed": the tick
    // is scheduled again from now, so the first step comes at its time.
    void FollowTickStep();
    // Copies the surfaces that were drawn on since the last call into the panel and shows the
    // pixels that changed; first has the tick follow what a handler set moving or stopped.
    void Present();
    // Copies the surfaces drawn on since the last call into the panel; returns the areas whose
    // pixels changed.
    QRegion CopyDrawnSurfaces();
    void RepaintSurfaces();
    void DrawPanelBorder();
    void SetUpTrayIcon();
    Area AreaAt(QPoint point) const;
    // Runs a mouse handler, then shows what it drew.
    void Dispatch(QMouseEvent* event, MouseAction action);
    // The held mouse button went up where the window could not see it (a popup or another
    // program took the mouse): what the press began ends, and moves reach the area under the
    // mouse again.
    void EndMouseHold();

    // Under Wayland alone the compositor places the window, moves it and keeps windows on top
    // or not; the program can only ask it to move the window while the face is dragged.
    const bool placedByCompositor_;
    bool saidOnTop_ = false;
    const ClockSource& clockSource_;
    AccessibleClockEvents accessibility_{*this};
    TClock clock_;
    std::array<Surface, 6> surfaces_; // back to front, as the panel stacks them
    QBasicTimer timer1_;              // a timer event straight to the window, without a signal
    int taskSpeed_ = 300;             // "TaskSpeed", milliseconds
    int tickStep_ = 0;                // the step the timer was armed with; 0 while it is stopped
    TickTimes tickTimes_;
    QImage panel_;
    QSystemTrayIcon trayIcon_;
    bool repaintPending_ = false;
    QRegion presented_;          // what the clock drew and asked to show since the last paint
    Area captured_ = Area::Face; // where the held mouse button went down
    bool buttonHeld_ = false;
    bool ticking_ = false; // inside the tick, which a message box must not hold up
};
