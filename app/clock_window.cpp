/*
 * Draws the clock on Qt and serves as the host that TClock calls back for window, menu, message
 * and timer services. The clock paints on four surfaces of its own; Present copies the changed
 * ones into one panel image, and paintEvent shows that image. The timer drives the cycle through
 * Tick, which lets the clock work and then presents the result. RepaintAll rebuilds the whole
 * panel when the window is shown. Message boxes and menus run nested event loops, so ticks go on
 * while such a call is still open.
 */
#include "app/clock_window.h"

#include <unistd.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 75;

// TColor keeps red in its lowest byte, the reverse of QRgb: 0x00FF8000 gives red 0x00, green 0x80,
// blue 0xFF.
QRgb ToQRgb(TColor c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

struct SurfacePlace {
    Canvas TClock::*Surface;
    QPoint Origin;
};

// Back to front, as the panel stacks them.
constexpr SurfacePlace kSurfaces[] = {
    {&TClock::plocha, {0, 0}},
    {&TClock::plocha2, {88, 32}},
    {&TClock::buttons, {1, 58}},
    {&TClock::volume, {98, 58}},
};

} // namespace

// The clock is built before the timer and the panel, so its constructor may keep the host
// reference but must not call back through it; FormActivate runs once all the members exist.
ClockWindow::ClockWindow(const ClockSource& clock, BleepInt& bleep, WavePlayer& wave,
                         SystemShutdown& shutdown, Mixer& mixer, MediaSystem& media)
    : clock_({clock, *this, bleep, wave, shutdown, mixer, media}),
      panel_(kPanelWidth, kPanelHeight, QImage::Format_RGB32) {
    setWindowTitle("Chronella");
    setToolTip("Chronella");
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setFixedSize(kPanelWidth, kPanelHeight);
    // The panel image covers the whole window on each paint, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    clock_.FormActivate();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    connect(&timer1_, &QTimer::timeout, this, [this] { Tick(); });
    // Started after FormActivate, so the first tick finds an activated clock; 300 ms replaces an
    // interval set during activation.
    timer1_.start(300);
}

void ClockWindow::Tick() {
    clock_.Timer1Timer();
    Present();
}

// Filling the panel wipes the surfaces' earlier copies, so the border comes first and all the
// surfaces are painted again before Present.
void ClockWindow::RepaintAll() {
    DrawPanelBorder();
    for (const SurfacePlace& place : kSurfaces)
        clock_.RepaintSurface(clock_.*place.Surface);
    Present();
}

void ClockWindow::DrawPanelBorder() {
    // The panel's one-pixel raised border: light on the top and left, dark on the bottom and
    // right. The surfaces above it cover part of it.
    panel_.fill(ToQRgb(clock_.Colors.Background));
    QPainter painter(&panel_);
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, kPanelWidth - 1, 0);
    painter.drawLine(0, 0, 0, kPanelHeight - 1);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(1, kPanelHeight - 1, kPanelWidth - 1, kPanelHeight - 1);
    painter.drawLine(kPanelWidth - 1, 1, kPanelWidth - 1, kPanelHeight - 1);
    update();
}

void ClockWindow::Present() {
    for (const SurfacePlace& place : kSurfaces) {
        Canvas& surface = clock_.*place.Surface;
        if (!surface.TakeDirty())
            continue;
        // Clipping to the panel keeps the row and column loops inside the image when a surface
        // reaches past its edge.
        const QRect area = QRect(place.Origin, QSize(surface.Width(), surface.Height()))
                               .intersected(panel_.rect());
        const auto pixels = surface.Pixels();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(panel_.scanLine(y));
            // Panel coordinates are turned back into surface ones: for the surface at (88, 32),
            // panel row 40 reads source row 8 and column 100 reads source column 12.
            const TColor* source = &pixels[std::size_t((y - place.Origin.y()) * surface.Width())];
            for (int x = area.left(); x <= area.right(); ++x)
                line[x] = ToQRgb(source[x - place.Origin.x()]);
        }
        update(area);
    }
}

void ClockWindow::paintEvent(QPaintEvent*) {
    // Whole device pixels, no smoothing, so digits stay crisp on a high-density screen.
    QPainter painter(this);
    painter.drawImage(rect(), panel_);
}

void ClockWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RepaintAll();
}

void ClockWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QPoint at = event->globalPosition().toPoint();
        PopupMenu(clock_.PopupMenu1, at.x(), at.y());
    }
}

// FormDestroy runs while the timer, the panel and the widget still exist, so its calls to the host
// still work.
ClockWindow::~ClockWindow() {
    clock_.FormDestroy();
}

void ClockWindow::Close() {
    close();
}

TPoint ClockWindow::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(0, 0);
    return {size.width(), size.height()};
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
    // Changing the flag hides the window, so an unchanged setting returns early and causes no
    // flicker.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Read before the flag changes, since the window is hidden afterwards; a window that was
    // already hidden stays so.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop); // hides the window
    if (visible)
        show();
}

void ClockWindow::Minimize() {
    showMinimized();
}

void ClockWindow::Restore() {
    showNormal();
    raise();
    activateWindow();
}

void ClockWindow::SetTimerInterval(int milliseconds) {
    // Qt would take an interval of 0 as firing on every pass of the event loop, so zero and below
    // stop the ticks instead.
    if (milliseconds <= 0)
        timer1_.stop();
    else
        timer1_.start(milliseconds);
}

void ClockWindow::ShowMessage(std::string_view text) {
    QMessageBox::information(this, "Chronella",
                             QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
}

// Ticks and mouse events may be handled inside this call, so the caller's state must be ready for
// re-entry.
void ClockWindow::ProcessMessages() {
    QCoreApplication::processEvents();
}

void ClockWindow::PopupMenu(TPopupMenu& menu, int x, int y) {
    const QPoint globalPos(x, y);
    QMenu popup;
    for (const auto& item : menu.Items()) {
        if (item->IsSeparator()) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(QString::fromLocal8Bit(item->Caption));
        // Only a checked item is made checkable, so the others show no empty box.
        action->setCheckable(item->Checked);
        action->setChecked(item->Checked);
        action->setEnabled(item->Enabled);
        // The action keeps a bare pointer, so the menu's items must outlive the popup.
        TMenuItem* target = item.get();
        connect(action, &QAction::triggered, this, [target] {
            if (target->OnClick)
                target->OnClick();
        });
    }
    popup.exec(globalPos);
    // Shows at once what the chosen item's handler drew, without waiting for the next tick.
    Present();
}

// The process ends on the spot: no destructors run, FormDestroy included, so whatever must be kept
// has to be stored before.
void ClockWindow::Terminate(int exitCode) {
    ::_exit(exitCode);
}
