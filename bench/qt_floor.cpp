// SPDX-License-Identifier: GPL-3.0-or-later
// The least a toolkit window that shows each second can cost when idle: a window of the clock's
// size, on the same toolkit and the same way to the screen, that wakes just after every second
// of the wall clock and sends one small digit's pixels. idle_cost.sh runs it beside the clocks;
// what the clock costs above it is the clock's own.
#include <cstring>

#include <QApplication>
#include <QBackingStore>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class SecondsWindow final : public QWidget {
public:
    SecondsWindow() {
        resize(160, 75);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &SecondsWindow::Tick);
        timer_.start(0);
    }

private:
    void Tick() {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QBackingStore* const store = backingStore();
        if (store && windowHandle() && windowHandle()->isExposed()) {
            const QRect digit(88, 18, 7, 14);
            store->beginPaint(digit);
            auto* const image = static_cast<QImage*>(store->paintDevice());
            for (int y = digit.top(); y <= digit.bottom(); ++y)
                std::memset(image->scanLine(y) + digit.left() * 4, int(now / 1000 % 10) * 20,
                            std::size_t(digit.width()) * 4);
            store->endPaint();
            store->flush(digit, windowHandle());
        }
        timer_.start(int(1002 - now % 1000));
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::lightGray); }

    QTimer timer_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_XCB_NO_MITSHM", "1"); // as the clock sends its pixels
    QApplication app(argc, argv);
    SecondsWindow window;
    window.show();
    return QApplication::exec();
}
