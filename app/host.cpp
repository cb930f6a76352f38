#include "app/host.h"

#include "app/mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace app {

Placement place(QSize content, const QRect& available, const QMargins& frame, int barWidth,
                QPoint frameAt) {
    const QSize room = available.size().shrunkBy(frame);
    if (content.width() <= room.width() && content.height() <= room.height())
        return {content, false, false, std::nullopt};

    bool horizontal = content.width() > room.width();
    bool vertical = content.height() > room.height();
    if (horizontal && !vertical) vertical = content.height() + barWidth > room.height();
    if (vertical && !horizontal) horizontal = content.width() + barWidth > room.width();
    const QSize client(std::min(content.width() + (vertical ? barWidth : 0), room.width()),
                       std::min(content.height() + (horizontal ? barWidth : 0), room.height()));

    // The least move that brings the frame inside the free area; a frame as wide (or tall) as
    // the free area has one place only.
    const QSize outer = client.grownBy(frame);
    const auto into = [](int at, int low, int span) {
        return std::max(low, std::min(at, low + span));
    };
    const QPoint at(into(frameAt.x(), available.left(), available.width() - outer.width()),
                    into(frameAt.y(), available.top(), available.height() - outer.height()));
    return {client, horizontal, vertical, at};
}

Host::Host() : root_(new MainWindow) {
    setObjectName(QStringLiteral("host"));
    setFrameShape(QFrame::NoFrame);
    // Tab already scrolls to the field it reaches; the scroll area itself takes no focus, so
    // that the main window's first field gets it as it does on its own.
    setFocusPolicy(Qt::NoFocus);
    setWidget(root_);
    // The viewport paints its own white below: the main window's white, where a window made
    // larger than the main window shows more than it.
    viewport()->setAutoFillBackground(false);
    setWindowTitle(root_->windowTitle());
    connect(root_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    // The title's modified mark too: the title the desktop shows is the host's.
    root_->installEventFilter(this);
    resize(root_->size());
}

void Host::fitToScreen() {
    QScreen* now = screen();
    if (!now) return;
    watch(now);
    const QRect area = now->availableGeometry();
    // Zero until the window manager has put its frame around the window.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (fitted_ && area == fittedArea_ && frame == fittedFrame_) return;
    fitted_ = true;
    fittedArea_ = area;
    fittedFrame_ = frame;
    const Placement p = place(root_->size(), area, frame, verticalScrollBar()->sizeHint().width(),
                              frameGeometry().topLeft());
    resize(p.client);
    if (p.frameAt) move(*p.frameAt);
}

void Host::watch(QScreen* screen) {
    if (screen == watched_) return;
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = screen;
    // A panel added or taken away, or the screen's mode changed.
    connect(screen, &QScreen::availableGeometryChanged, this, &Host::fitSoon);
    connect(screen, &QObject::destroyed, this, [this] { watched_ = nullptr; });
}

void Host::fitSoon() {
    // Once the events in hand are handled: a resize made while the window system is still
    // reporting a move would be undone by the old size that report carries.
    if (fitPending_) return;
    fitPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            fitPending_ = false;
            fitToScreen();
        },
        Qt::QueuedConnection);
}

bool Host::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped, so that the first size it is shown at is the right one
        // where the frame is known in advance.
        if (QWindow* window = windowHandle(); window && window != followed_) {
            followed_ = window;
            connect(window, &QWindow::screenChanged, this, &Host::fitSoon);
        }
        fitToScreen();
        break;
    case QEvent::Move:
        fitSoon();
        break;
    default:
        break;
    }
    return QScrollArea::event(event);
}

bool Host::eventFilter(QObject* watched, QEvent* event) {
    if (watched == root_ && event->type() == QEvent::ModifiedChange)
        setWindowModified(root_->isWindowModified());
    return QScrollArea::eventFilter(watched, event);
}

void Host::closeEvent(QCloseEvent* event) {
    // As closing the main window on its own: the reference windows go with it.
    if (root_->close())
        event->accept();
    else
        event->ignore();
}

bool Host::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        QPainter(viewport()).fillRect(static_cast<QPaintEvent*>(event)->rect(), Qt::white);
        return true;
    }
    return QScrollArea::viewportEvent(event);
}

void Host::wheelEvent(QWheelEvent* event) {
    // A screen tall enough but too narrow scrolls sideways only; the wheel then does that, as
    // there is nothing to scroll up or down.
    const QPoint turn = event->angleDelta();
    if (verticalScrollBar()->maximum() == verticalScrollBar()->minimum() &&
        std::abs(turn.y()) > std::abs(turn.x())) {
        QCoreApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    QScrollArea::wheelEvent(event);
}

} // namespace app
