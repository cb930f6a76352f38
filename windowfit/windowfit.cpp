#include "windowfit/windowfit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace windowfit {
namespace {

// `at` moved the least that keeps a span of `length` inside [low, low + room); a span longer
// than the room starts at `low`.
int into(int at, int low, int room, int length) {
    return std::max(low, std::min(at, low + room - length));
}

// The frame the desktop puts around `widget`'s window; zero until the window manager has put it
// there.
QMargins frameOf(const QWidget* widget) {
    const QWindow* window = widget->windowHandle();
    return window ? window->frameMargins() : QMargins();
}

int barWidthOf(const QWidget* window) {
    const auto* area = qobject_cast<const QScrollArea*>(window);
    return area ? area->verticalScrollBar()->sizeHint().width() : 0;
}

} // namespace

Placement place(QSize content, const QRect& available, const QMargins& frame, int barWidth,
                QPoint frameAt) {
    const QSize room = available.size().shrunkBy(frame);
    if (content.width() <= room.width() && content.height() <= room.height())
        return {content, std::nullopt};

    // A bar across the direction that overflows. Where that bar makes the other direction
    // overflow too, the window is cut to the free area that way as well, and the scroll area
    // shows the second bar itself.
    const bool horizontal = content.width() > room.width();
    const bool vertical = content.height() > room.height();
    const QSize client(std::min(content.width() + (vertical ? barWidth : 0), room.width()),
                       std::min(content.height() + (horizontal ? barWidth : 0), room.height()));

    // The least move that brings the frame inside the free area; a frame as wide (or tall) as
    // the free area has one place only.
    const QSize outer = client.grownBy(frame);
    const QPoint at(into(frameAt.x(), available.left(), available.width(), outer.width()),
                    into(frameAt.y(), available.top(), available.height(), outer.height()));
    return {client, at};
}

std::optional<QPoint> besideWithRoom(QSize outer, const QRect& anchor, const QRect& available) {
    const int level = into(anchor.top(), available.top(), available.height(), outer.height());
    const int aligned = into(anchor.left(), available.left(), available.width(), outer.width());
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    const int anchorRight = anchor.x() + anchor.width();
    const int anchorBottom = anchor.y() + anchor.height();
    if (anchorRight + outer.width() <= right) return QPoint(anchorRight, level);
    if (anchor.left() - outer.width() >= available.left())
        return QPoint(anchor.left() - outer.width(), level);
    if (anchorBottom + outer.height() <= bottom) return QPoint(aligned, anchorBottom);
    if (anchor.top() - outer.height() >= available.top())
        return QPoint(aligned, anchor.top() - outer.height());
    return std::nullopt;
}

QPoint beside(QSize outer, const QRect& anchor, const QRect& available) {
    if (const std::optional<QPoint> at = besideWithRoom(outer, anchor, available)) return *at;
    const int level = into(anchor.top(), available.top(), available.height(), outer.height());
    return {into(available.x() + available.width(), available.left(), available.width(), outer.width()),
            level};
}

std::optional<QRect> rightOf(const QRect& needed, int narrowest, const QRect& available, int gap) {
    if (needed.isNull()) return std::nullopt;
    QRect area = available;
    area.setLeft(std::max(available.left(), needed.right() + 1 + gap));
    if (area.width() < narrowest) return std::nullopt;
    return area;
}

QRect fieldsOnScreen(const QWidget* mainWindow, const std::function<bool(const QLineEdit*)>& which) {
    const QWidget* shown = mainWindow->window();
    // The part of the main window its window shows: all of it, or what a scrolling host's
    // viewport shows of it.
    QRect view(mainWindow->mapToGlobal(QPoint(0, 0)), mainWindow->size());
    for (const QWidget* w = mainWindow->parentWidget(); w; w = w->parentWidget())
        view &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    QRect fields;
    for (const QLineEdit* field : mainWindow->findChildren<QLineEdit*>()) {
        if (field->window() != shown || !field->isVisible() || (which && !which(field))) continue;
        const QRect onScreen = QRect(field->mapToGlobal(QPoint(0, 0)), field->size()) & view;
        if (!onScreen.isEmpty()) fields |= onScreen;
    }
    return fields;
}

Fitter::Fitter(QWidget* window, QWidget* anchor, Needs needs)
    : QObject(window), window_(window), anchor_(anchor), needs_(std::move(needs)),
      natural_(window->size()) {
    if (!needs_ && anchor)
        needs_ = [anchor = QPointer<QWidget>(anchor)] { return anchor ? fieldsOnScreen(anchor) : QRect(); };
    window->installEventFilter(this);
}

int Fitter::narrowest() const {
    // A table that scrolls shows a useful part of itself down to a third of its width; a window
    // laid out smaller, down to what its layout needs.
    if (qobject_cast<const QScrollArea*>(window_)) return std::min(natural().width(), 360);
    return std::max({window_->minimumSizeHint().width(), window_->minimumWidth(), 1});
}

QSize Fitter::natural() const {
    if (const auto* area = qobject_cast<const QScrollArea*>(window_); area && area->widget())
        return area->widget()->size();
    return natural_;
}

QMargins Fitter::frame() const {
    // Until the window manager has put a frame round the window (after it is first shown), the
    // frame of the window it opens beside is the best guess: the same desktop draws both.
    QMargins frame = frameOf(window_);
    if (frame.isNull() && anchor_) frame = frameOf(anchor_->window());
    return frame;
}

void Fitter::setFrameGeometry(QPoint frameAt, QSize client) {
    const bool fitting = std::exchange(fitting_, true);
    const auto done = qScopeGuard([&] { fitting_ = fitting; });
    if (frameOf(window_).isNull() && !frame().isNull()) {
        // The window system places a window by its frame only once it knows the frame; before
        // that a position would go to the client area, and the title bar would land above it,
        // off the screen. So the client area is placed where the guessed frame puts it.
        const QMargins frame = this->frame();
        window_->setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), client));
        return;
    }
    window_->resize(client);
    window_->move(frameAt);
}

void Fitter::openBeside() {
    // Once only: a window the user has moved and hidden comes back where the user left it.
    if (opened_) return;
    opened_ = true;
    if (!anchor_) return;
    const QWidget* main = anchor_->window();
    QScreen* screen = main->screen();
    if (!main->isVisible() || !screen) return;
    const QMargins frame = this->frame();
    const QRect area = screen->availableGeometry();
    const Placement p = place(natural(), area, frame, barWidthOf(window_), area.topLeft());
    const QRect anchor = main->frameGeometry();
    // No side has room: the window stands right of what it needs of the main window, against
    // the free area's right edge, narrowed to leave that in view where it can be.
    const std::optional<QRect> room =
        besideWithRoom(p.client.grownBy(frame), anchor, area) || !needs_
            ? std::nullopt
            : rightOf(needs_(), narrowest() + frame.left() + frame.right(), area);
    if (!room) {
        setFrameGeometry(beside(p.client.grownBy(frame), anchor, area), p.client);
        return;
    }
    besideOf_ = area;
    besideArea_ = *room;
    const Placement q = place(natural(), besideArea_, frame, barWidthOf(window_), besideArea_.topLeft());
    setFrameGeometry(beside(q.client.grownBy(frame), anchor, besideArea_), q.client);
}

void Fitter::keepOnScreen() {
    // A window whose content asked for more room than it had has grown from its top-left
    // corner: moved the least that brings its frame back onto the free area, where it can be.
    QScreen* screen = window_->screen();
    if (!screen || !window_->isVisible()) return;
    const QRect area = screen->availableGeometry();
    const QRect outer = window_->frameGeometry();
    const QPoint at(into(outer.x(), area.left(), area.width(), outer.width()),
                    into(outer.y(), area.top(), area.height(), outer.height()));
    if (at != outer.topLeft()) {
        const bool fitting = std::exchange(fitting_, true);
        window_->move(at);
        fitting_ = fitting;
    }
}

void Fitter::fitToScreen() {
    QScreen* now = window_->screen();
    if (!now) return;
    watch(now);
    const QRect area = now->availableGeometry();
    const QMargins frame = this->frame();
    if (fitted_ && area == fittedArea_ && frame == fittedFrame_) return;
    fitted_ = true;
    fittedArea_ = area;
    fittedFrame_ = frame;
    // Where the frame stands now, or would stand round the client area with the guessed frame.
    const QPoint frameAt = frameOf(window_).isNull()
                               ? window_->geometry().topLeft() - QPoint(frame.left(), frame.top())
                               : window_->frameGeometry().topLeft();
    // In the part of the free area it opened in while that area stays.
    const QRect room = area == besideOf_ ? besideArea_ : area;
    const Placement p = place(natural(), room, frame, barWidthOf(window_), frameAt);
    if (p.frameAt) {
        setFrameGeometry(*p.frameAt, p.client);
    } else {
        const bool fitting = std::exchange(fitting_, true);
        window_->resize(p.client);
        fitting_ = fitting;
    }
}

void Fitter::watch(QScreen* screen) {
    if (screen == watched_) return;
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = screen;
    // A panel added or taken away, or the screen's mode changed.
    connect(screen, &QScreen::availableGeometryChanged, this, &Fitter::fitSoon);
    connect(screen, &QObject::destroyed, this, [this] { watched_ = nullptr; });
}

void Fitter::fitSoon() {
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

bool Fitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped, so that the first size it is shown at is the right one
        // where the frame is known in advance.
        if (QWindow* window = window_->windowHandle(); window && window != followed_) {
            followed_ = window;
            connect(window, &QWindow::screenChanged, this, &Fitter::fitSoon);
        }
        openBeside();
        fitToScreen();
        break;
    case QEvent::Move:
        fitSoon();
        break;
    case QEvent::Resize:
        // Not a size of the fitter's own: once the events in hand are handled, as for a move.
        if (!fitting_ && fitted_)
            QMetaObject::invokeMethod(this, [this] { keepOnScreen(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

Fitter* fit(QWidget* window, QWidget* anchor, Needs needs) {
    return new Fitter(window, anchor, std::move(needs));
}

ScrollWindow::ScrollWindow(QWidget* parent) : QScrollArea(parent) {
    if (parent) setWindowFlag(Qt::Window);
    setFrameShape(QFrame::NoFrame);
    // Tab already scrolls to the field it reaches; the scroll area itself takes no focus, so
    // that the content's first field gets it as it does on its own.
    setFocusPolicy(Qt::NoFocus);
}

void ScrollWindow::wheelEvent(QWheelEvent* event) {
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

} // namespace windowfit
