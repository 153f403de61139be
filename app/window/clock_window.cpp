// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/clock_window.h"

#include "app/window/panel_layout.h"
#include "app/window/window_icon.h"
#include "platform/clock_source.h"
#include "timekeeping/tick_schedule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

namespace {

QRgb ToQRgb(TColor c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The buttons the window knows; the others (a mouse's side buttons, say) do nothing on it.
constexpr Qt::MouseButtons kKnownButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::mbLeft;
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace

ClockWindow::ClockWindow(const ClockSource& clock, BleepInt& bleep, WavePlayer& wave,
                         SystemShutdown& shutdown, Mixer& mixer, MediaSystem& media,
                         DesktopNotifier& notifier, SystemSleep& sleep)
    : placedByCompositor_(QGuiApplication::platformName().startsWith("wayland")),
      clockSource_(clock),
      clock_({clock, *this, bleep, wave, shutdown, mixer, media, CreateQtUiTimer, notifier,
              accessibility_,
              [this](WakeUpTimer::TClockKind kind, bool wake, std::function<void()> fired) {
                  return OpenWakeUpTimer(kind, wake, [this, fired = std::move(fired)] {
                      RunAsTick([&fired](TClock&) { fired(); });
                  });
              },
              sleep}),
      panel_(kWindowWidth, kWindowHeight, QImage::Format_RGB32) {
    // Where each of the clock's surfaces lies in the panel.
    const QPoint origins[] = {
        {0, 0}, {5, 33}, {5, 43}, {88, 32}, kButtonsArea.topLeft(), kVolumeArea.topLeft()};
    const std::array<Canvas*, 6> pixels = clock_.Surfaces();
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
        surfaces_[i] = {pixels[i], origins[i]};
    setWindowTitle("Chronella");
    setObjectName(kClockWindowName); // the dialogs belong to this window
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setFixedSize(kWindowWidth, kWindowHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QAccessible::installFactory(AccessibleClockFactory);
    move(kDesignedPosition.X, kDesignedPosition.Y); // until start-up decides
    SetUpTrayIcon();

    clock_.FormActivate();
    FollowTickStep();
    if (placedByCompositor_ && !clock_.WindowCentred())
        std::fputs("chronella: under Wayland the compositor places the window; its stored place "
                   "is not used\n",
                   stderr);
    // The tray icon and dialogs must not end the program when the window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // The session manager asks before a logout, and also when it only saves the session: the
    // answer is given here, and the window closes only when the application is told to quit.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!clock_.WMQueryEndSession())
            manager.cancel();
    });
}

void ClockWindow::ChoosePresentPath() {
    // The window is small: its changed pixels travel more cheaply inside the drawing request
    // than through shared memory, which makes the toolkit wait for the X server (a round trip
    // that also wakes its X event thread) before it paints again.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

ClockWindow::~ClockWindow() {
    clock_.FormDestroy();
}

void ClockWindow::SetUpTrayIcon() {
    trayIcon_.setIcon(ProgramIcon());
    trayIcon_.setToolTip("Chronella");
    connect(&trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Context) {
                    // The desktop may ask for the menu over D-Bus and wait for the answer: the
                    // menu, which runs until it is closed, opens once the request is answered.
                    QTimer::singleShot(0, this, [this] {
                        activateWindow(); // the menu gets the keyboard, closes on a click away
                        const TPoint at = CursorPos();
                        PopupMenu(clock_.ModeMenu(), at.X, at.Y);
                    });
                } else if (reason == QSystemTrayIcon::Trigger ||
                           reason == QSystemTrayIcon::DoubleClick) {
                    clock_.TrayIcon1Click();
                    Present();
                }
            });
    // Outside X the icon needs the desktop's own notification area; where there is none, the
    // toolkit's X fallback only complains on the terminal.
    if (QGuiApplication::platformName() == "xcb" || QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon_.show();
}

void ClockWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer1_.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}

void ClockWindow::Tick(const char* atOnce) {
    ticking_ = true;
    const TTickResult tick = clock_.Timer1Timer();
    ticking_ = false;
    tickTimes_.Ticked(tick, atOnce);
    ScheduleTick(tick.Millisecond, tick.SteadyMilliseconds);
    Present();
}

// The timer counts on the monotonic clock and the tick aims at the wall clock's seconds: each
// wake-up is computed afresh from the tick's own reading, so the two never drift apart.
void ClockWindow::ScheduleTick(int millisecond, std::int64_t steadyMilliseconds) {
    tickStep_ = TickStep(taskSpeed_, clock_.SomethingMoves());
    if (tickStep_ == 0) {
        timer1_.stop();
        return;
    }
    const int delay = NextTickDelay(millisecond, tickStep_);
    timer1_.start(delay, Qt::PreciseTimer, this);
    tickTimes_.Due(steadyMilliseconds + delay);
}

void ClockWindow::FollowTickStep() {
    if (TickStep(taskSpeed_, clock_.SomethingMoves()) != tickStep_)
        ScheduleTick(clockSource_.Now().Millisecond, clockSource_.SteadyMilliseconds());
}

// A stopped clock stays stopped. Inside the tick (a dialog of the slow tick's events runner
// runs its own event loop) the change is left to the next tick, a second away at most.
void ClockWindow::TickAtOnce(const char* why) {
    if (tickStep_ != 0 && !ticking_)
        Tick(why);
}

void ClockWindow::RepaintAll() {
    RepaintSurfaces();
    presented_ += rect();
    update();
}

std::optional<std::string> ClockWindow::ExecuteMacro(const std::vector<std::string>& lines) {
    return RunCommand([&lines](TClock& clock) { return clock.controlExecuteMacro(lines); });
}

std::optional<std::string> ClockWindow::RunCommand(const Command& command) {
    std::optional<std::string> error = command(clock_);
    Present();
    if (error)
        QTimer::singleShot(0, this, [this, text = *error] {
            ShowMessage(text);
            Present();
        });
    return error;
}

void ClockWindow::BringUp() {
    if (isHidden() || isMinimized()) {
        clock_.TrayIcon1Click();
        Present();
    } else {
        Restore();
    }
}

void ClockWindow::Run(const std::function<void(TClock&)>& handler) {
    handler(clock_);
    Present();
}

void ClockWindow::RunAsTick(const std::function<void(TClock&)>& handler) {
    ticking_ = true;
    handler(clock_);
    ticking_ = false;
    Present();
}

void ClockWindow::RepaintSurfaces() {
    DrawPanelBorder();
    for (const Surface& surface : surfaces_)
        clock_.RepaintSurface(*surface.Pixels);
    CopyDrawnSurfaces();
}

void ClockWindow::DrawPanelBorder() {
    // The panel's one-pixel raised border: light on the top and left, dark on the bottom and
    // right. The surfaces above it cover part of it.
    panel_.fill(ToQRgb(clock_.Colors().Background));
    QPainter painter(&panel_);
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, kWindowWidth - 1, 0);
    painter.drawLine(0, 0, 0, kWindowHeight - 1);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(1, kWindowHeight - 1, kWindowWidth - 1, kWindowHeight - 1);
    painter.drawLine(kWindowWidth - 1, 1, kWindowWidth - 1, kWindowHeight - 1);
}

void ClockWindow::Present() {
    FollowTickStep();
    accessibility_.Follow();
    const QRegion drawn = CopyDrawnSurfaces();
    if (drawn.isEmpty())
        return;
    // Straight into the window's backing store and out to the screen, at once: no paint event,
    // no posted update request waking the event loop again. A window that is not on screen
    // shows nothing now; the expose that brings it back paints everything.
    QWindow* const window = windowHandle();
    QBackingStore* const store = backingStore();
    if (!window || !store || !window->isExposed())
        return;
    store->beginPaint(drawn);
    QPaintDevice* const device = store->paintDevice();
    auto* const image =
        device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // The panel is opaque, so its words are the same pixels in the premultiplied format the
    // toolkit gives an X window's store.
    const bool sameWords = image && (image->format() == panel_.format() ||
                                     image->format() == QImage::Format_ARGB32_Premultiplied);
    if (sameWords && image->devicePixelRatio() == 1 &&
        image->rect().contains(drawn.boundingRect())) {
        // Row by row: a painter set up on the store for a digit or two costs more than the
        // whole idle second's other work.
        for (const QRect& area : drawn)
            for (int y = area.top(); y <= area.bottom(); ++y)
                std::memcpy(image->scanLine(y) + area.left() * 4,
                            panel_.constScanLine(y) + area.left() * 4,
                            std::size_t(area.width()) * 4);
    } else {
        QPainter painter(device); // scaled on a high-density screen
        for (const QRect& area : drawn)
            painter.drawImage(area, panel_, area);
    }
    store->endPaint();
    store->flush(drawn, window);
}

QRegion ClockWindow::CopyDrawnSurfaces() {
    QRegion drawn;
    for (const Surface& surface : surfaces_) {
        Canvas& canvas = *surface.Pixels;
        const TArea painted = canvas.TakeDrawnArea();
        if (!painted)
            continue;
        const QRect area = QRect(surface.Origin + QPoint(painted.Left, painted.Top),
                                 QPoint(painted.Right - 1, painted.Bottom - 1) + surface.Origin)
                               .intersected(panel_.rect());
        const auto pixels = canvas.Pixels();
        // A digit redrawn paints all its segments again; only the pixels that differ are shown.
        int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1,
            bottom = area.top() - 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(panel_.scanLine(y));
            const TColor* source = &pixels[std::size_t((y - surface.Origin.y()) * canvas.Width())];
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = ToQRgb(source[x - surface.Origin.x()]);
                if (line[x] == pixel)
                    continue;
                line[x] = pixel;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (left <= right)
            drawn += QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return drawn;
}

void ClockWindow::paintEvent(QPaintEvent* event) {
    // Pixels asked for beyond what the clock drew since the last paint mean the window was
    // shown, restored or uncovered: every surface is filled and painted again.
    const bool exposed = !(event->region() - presented_).isEmpty();
    presented_ = QRegion();
    if (exposed)
        RepaintSurfaces();
    // Only the area asked for, in whole device pixels with no smoothing, so digits stay crisp
    // on a high-density screen.
    QPainter painter(this);
    painter.drawImage(event->rect(), panel_, event->rect());
}

void ClockWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The keyboard went to another window (a popup menu keeps the window active).
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        clock_.ClearFocus();
        Present();
    }
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool wasMinimized =
        static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized) {
        // However the window was minimised, it goes to the notification area where there is one.
        clock_.ApplicationMinimize();
        if (trayIcon_.isSystemTrayAvailable())
            QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    } else if (!isMinimized() && wasMinimized) {
        // Restored from the taskbar, by the window manager or from the notification area.
        clock_.ApplicationRestore();
        Present();
    }
}

void ClockWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

ClockWindow::Area ClockWindow::AreaAt(QPoint point) const {
    if (kButtonsArea.contains(point))
        return Area::Buttons;
    if (kVolumeArea.contains(point))
        return Area::Volume;
    return Area::Face;
}

void ClockWindow::Dispatch(QMouseEvent* event, MouseAction action) {
    const bool knownHeld = (event->buttons() & kKnownButtons) != Qt::NoButton;
    if (action == MouseAction::Move && !knownHeld)
        EndMouseHold(); // the release went elsewhere
    // Moves carry no button of their own; the handlers of a move do not look at it.
    const std::optional<TMouseButton> pressed =
        action == MouseAction::Move ? TMouseButton::mbLeft : ToMouseButton(event->button());
    if (!pressed)
        return;
    const TMouseButton button = *pressed;
    const QPoint at = event->position().toPoint();
    // While a mouse button is held, the area it went down on gets every move and the release.
    const Area area = buttonHeld_ ? captured_ : AreaAt(at);
    const int barX = at.x() - (area == Area::Volume ? kVolumeArea.x() : kButtonsArea.x());
    const int barY = at.y() - (area == Area::Volume ? kVolumeArea.y() : kButtonsArea.y());

    if (action == MouseAction::Down) {
        buttonHeld_ = true;
        captured_ = area;
    } else if (action == MouseAction::Up && !knownHeld) {
        buttonHeld_ = false;
    }

    switch (area) {
    case Area::Face:
        if (action == MouseAction::Down)
            clock_.plochaMouseDown(button);
        else if (action == MouseAction::Move)
            clock_.plochaMouseMove();
        else
            clock_.plochaMouseUp();
        break;
    case Area::Buttons:
        if (action == MouseAction::Down)
            clock_.buttonsMouseDown(button, barX, barY);
        else if (action == MouseAction::Move)
            clock_.buttonsMouseMove(button, barX, barY);
        else
            clock_.buttonsMouseUp(button, barX, barY);
        break;
    case Area::Volume:
        if (action == MouseAction::Down)
            clock_.volumeMouseDown(button, barX, barY);
        else if (action == MouseAction::Move)
            clock_.volumeMouseMove(button, barX, barY);
        else
            clock_.volumeMouseUp(button, barX, barY);
        break;
    }
    Present();
}

void ClockWindow::EndMouseHold() {
    if (!buttonHeld_)
        return;
    buttonHeld_ = false;
    clock_.EndButtonHold();
    if (captured_ == Area::Volume)
        clock_.volumeMouseUp(TMouseButton::mbLeft, 0, 0);
    else if (captured_ == Area::Face && clock_.Dragging())
        clock_.plochaMouseUp();
    Present();
}

// The keyboard's way to the mode menu: the desktop's context-menu keys, Menu and Shift+F10. The
// menu opens at the window's top-left corner, since the mouse may be anywhere. Space and Enter
// press the focused button; the arrow keys move the focused volume bar by one step of its knob,
// Page Up and Page Down by ten percent.
void ClockWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if (shiftF10 || (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)) {
        const QPoint corner = mapToGlobal(QPoint(0, 0));
        PopupMenu(clock_.ModeMenu(), corner.x(), corner.y());
        return;
    }
    if (modifiers != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clock_.PressFocused();
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        clock_.StepVolume(-2);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        clock_.StepVolume(2);
        break;
    case Qt::Key_PageDown:
        clock_.StepVolume(-10);
        break;
    case Qt::Key_PageUp:
        clock_.StepVolume(10);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    Present();
}

// Tab and Shift+Tab go round the bars' parts, which are no widgets of their own.
bool ClockWindow::focusNextPrevChild(bool next) {
    clock_.MoveFocus(!next);
    Present();
    return true;
}

void ClockWindow::mousePressEvent(QMouseEvent* event) {
    if (!isActiveWindow())
        activateWindow(); // the keyboard comes with a click, as to any window
    Dispatch(event, MouseAction::Down);
    // The compositor moves the window for the rest of the drag, and gets the release.
    if (placedByCompositor_ && clock_.Dragging() && windowHandle()->startSystemMove()) {
        clock_.HandDragToSystem();
        buttonHeld_ = false;
    }
}

void ClockWindow::mouseMoveEvent(QMouseEvent* event) {
    Dispatch(event, MouseAction::Move);
}

void ClockWindow::mouseReleaseEvent(QMouseEvent* event) {
    Dispatch(event, MouseAction::Up);
}

// Qt reports the second press of a double click as a double click, and its release as usual.
void ClockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!ToMouseButton(event->button()))
        return;
    if (!buttonHeld_ && AreaAt(event->position().toPoint()) == Area::Face) {
        clock_.plochaDblClick();
        Present();
    } else {
        Dispatch(event, MouseAction::Down); // on a bar it is a second press, nothing more
    }
}

void ClockWindow::Close() {
    close();
}

TRect ClockWindow::PrimaryScreenArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

bool ClockWindow::OnAnyScreen(const TRect& area) const {
    const QRect window(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->geometry().intersects(window);
    });
}

TPoint ClockWindow::CursorPos() const {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

TPoint ClockWindow::WindowPos() const {
    return {x(), y()};
}

void ClockWindow::MoveWindow(int left, int top) {
    move(left, top);
}

void ClockWindow::SetStayOnTop(bool onTop) {
    if (onTop && placedByCompositor_ && !saidOnTop_) {
        saidOnTop_ = true;
        std::fputs("chronella: under Wayland the compositor decides what stays on top; "
                   "\"StayOnTop\" is not applied\n",
                   stderr);
    }
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop); // hides the window
    if (visible)
        show();
}

void ClockWindow::Minimize() {
    clock_.ApplicationMinimize();
    if (trayIcon_.isSystemTrayAvailable())
        hide(); // only the icon in the notification area remains
    else
        showMinimized();
}

void ClockWindow::Restore() {
    showNormal();
    raise();
    activateWindow();
}

bool ClockWindow::WindowShown() const {
    return isVisible() && !isMinimized();
}

void ClockWindow::RepaintWindow() {
    if (repaintPending_)
        return;
    repaintPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaintPending_ = false;
            RepaintAll();
        },
        Qt::QueuedConnection);
}

// The tick follows once the handler that loaded the settings has run.
void ClockWindow::SetTaskSpeed(int milliseconds) {
    taskSpeed_ = milliseconds;
}

void ClockWindow::PopupMenu(TPopupMenu& menu, int x, int y) {
    QMenu popup;
    for (const auto& item : menu.Items()) {
        if (item->IsSeparator()) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(QString::fromLocal8Bit(item->Caption));
        action->setCheckable(item->Checked);
        action->setChecked(item->Checked);
        action->setEnabled(item->Enabled);
        TMenuItem* target = item.get();
        connect(action, &QAction::triggered, this, [target] {
            if (target->OnClick)
                target->OnClick();
        });
    }
    popup.exec(QPoint(x, y));
    EndMouseHold(); // the popup took the release
    Present();
}

void ClockWindow::ShowMessage(std::string_view text) {
    // The timer does not fire again while its own event is handled: a box opened inside the tick
    // (a player's error found by the slow tick) would stop the clock for as long as it is open.
    // It is opened just after the tick instead.
    if (ticking_) {
        QTimer::singleShot(0, this, [this, message = std::string(text)] {
            ShowMessage(message);
            Present();
        });
        return;
    }
    QMessageBox::information(this, "Chronella",
                             QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
    EndMouseHold(); // the message box took the release
}

void ClockWindow::ProcessMessages() {
    QCoreApplication::processEvents();
}

// Every event loop ends, the dialogs' too, and main returns with the code: what the program
// holds (the control socket, a list of files) is released on the way.
void ClockWindow::Terminate(int exitCode) {
    QCoreApplication::exit(exitCode);
}
