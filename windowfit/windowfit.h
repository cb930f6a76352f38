#pragma once
// Top-level windows on screens of any size. A window keeps the size it was made at wherever the
// screen's free area (without panels and docks) holds it with its frame. Where it does not, the
// window is cut to the free area: a ScrollWindow then scrolls its content, any other window lays
// itself out smaller. A new window opens beside the main window where there is room for it, so
// that it does not cover the form.
//
// Adopting it is one line where the window is made: `windowfit::fit(window, mainWindow);`.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSize>

#include <functional>
#include <optional>

class QLineEdit;
class QScreen;
class QWindow;

namespace windowfit {

// How a window stands on a screen.
struct Placement {
    QSize client;                  // the window's size inside its frame, scroll bars included
    std::optional<QPoint> frameAt; // where the frame's top-left goes; none: where it is
};

// Where content of `content` size goes on a screen whose free area is `available`, when the
// desktop's frame around a window is `frame` and the scroll bars are `barWidth` thick (0 for a
// window that lays itself out smaller rather than scrolling). `frameAt` is where the window's
// frame stands now.
//
// Content that fits with its frame is shown whole, unmoved. Otherwise the window is the
// content's size plus a bar across each direction it overflows, cut to the free area, and is
// moved the least that keeps its frame inside the free area. A bar for one direction takes room
// from the other: where the other then overflows too, the window is as large as the free area
// both ways, and shows both bars.
Placement place(QSize content, const QRect& available, const QMargins& frame, int barWidth,
                QPoint frameAt);

// Where the frame `outer` (its size) of a new window goes beside `anchor`, the main window's
// frame, inside the free area `available`: right of it where there is room, else left of it,
// else below, else above, aligned with the anchor's near edge. Where there is room on no side,
// against the free area's right edge, level with the anchor's top: the main window's form is
// on its left, and stays in view as far as the screen allows.
QPoint beside(QSize outer, const QRect& anchor, const QRect& available);
// The same where one side has room; none where there is room on no side.
std::optional<QPoint> besideWithRoom(QSize outer, const QRect& anchor, const QRect& available);

// The part of the free area `available` a new window stands in where no side of the main window
// has room for it: right of `needed` (what it must leave in view of the main window, on screen)
// with a gap of `gap` pixels, to the free area's right edge. None where that is narrower than
// `narrowest` (the window's frame included): a window that would cover what it needs all the
// same keeps its own width.
std::optional<QRect> rightOf(const QRect& needed, int narrowest, const QRect& available, int gap = 4);

// Where the main window's fields lie on screen, as far as its window shows them: the fields
// that `which` picks (every field without it). A null rectangle where none is in view.
QRect fieldsOnScreen(const QWidget* mainWindow, const std::function<bool(const QLineEdit*)>& which = {});

// What a window opened from the main window must leave in view of it, on screen: by default the
// main window's fields, which the windows read or fill.
using Needs = std::function<QRect()>;

// Keeps one top-level window fitted to its screen: on showing, on moves (the frame's size
// arrives from the window manager once the window is on screen), and when the window goes to
// another screen or its free area changes. It does nothing while neither the free area nor the
// frame have changed since the last fit, so that a size the user chose stays.
class Fitter : public QObject {
    Q_OBJECT
  public:
    // The size `window` has now is the size it keeps where there is room. `anchor` is the
    // window beside which it opens the first time it is shown; none: where the system puts it.
    // Where no side of the anchor has room, the window stands right of what `needs` gives
    // (the anchor's fields without it), narrowed to leave that in view where it can be.
    Fitter(QWidget* window, QWidget* anchor, Needs needs = {});

    // The size the window is shown at where there is room; a ScrollWindow's is its content's.
    QSize natural() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitToScreen();
    void fitSoon();
    void watch(QScreen* screen);
    void openBeside();
    QMargins frame() const;
    void setFrameGeometry(QPoint frameAt, QSize client);
    void keepOnScreen();
    int narrowest() const;

    QWidget* window_;
    QPointer<QWidget> anchor_;
    Needs needs_;
    // The part of the free area `besideOf_` the window opened in, right of what it needs; it
    // fits into that part while the free area stays the same.
    QRect besideOf_, besideArea_;
    bool fitting_ = false; // while the fitter itself moves or resizes the window
    QSize natural_;
    QScreen* watched_ = nullptr;
    QPointer<QWindow> followed_; // the native window whose screen changes are followed
    QRect fittedArea_;           // what the last fit was made for
    QMargins fittedFrame_;
    bool fitted_ = false;
    bool fitPending_ = false;
    bool opened_ = false;
};

// Makes `window` (a top-level widget, not shown yet) keep its size where the screen holds it
// and fit the screen where it does not; the first time it is shown it opens beside `anchor`'s
// window, clear of what it needs there. A window that grows (its content asks for more room)
// is moved back onto the free area. The fitter belongs to the window.
Fitter* fit(QWidget* window, QWidget* anchor = nullptr, Needs needs = {});

// A top-level window of a fixed-size content that scrolls where the screen is too small for
// it: no frame of its own, so that where it fits it shows the content to the pixel, and the
// wheel scrolls sideways where there is nothing to scroll up or down.
class ScrollWindow : public QScrollArea {
    Q_OBJECT
  public:
    // A window of its own, or one of `parent`'s (closed with it); its content is set with
    // setWidget() and keeps its own size.
    explicit ScrollWindow(QWidget* parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace windowfit
