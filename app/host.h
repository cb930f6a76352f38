#pragma once
// The window the desktop shows: the main window inside a scroll area with no frame of its own.
// Where the screen has room for the main window and its title bar and borders, the host is the
// main window's size to the pixel and shows no scroll bars. On a smaller screen (a 1366 × 768
// laptop) it fits the screen's free area and the main window scrolls inside it, so that every
// field, button and result can still be reached.

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSize>

#include <optional>

class QScreen;
class QWindow;

namespace app {

class MainWindow;

// How the host stands on a screen.
struct Placement {
    QSize client;                  // the host's size inside its frame
    bool horizontalBar = false;    // the content is wider than fits
    bool verticalBar = false;      // the content is taller than fits
    std::optional<QPoint> frameAt; // where the frame's top-left goes; none: where it is
};

// Where content of `content` size goes on a screen whose free area (without panels and docks)
// is `available`, when the desktop's frame around a window is `frame` and the scroll bars are
// `barWidth` thick. `frameAt` is where the window's frame stands now.
//
// Content that fits with its frame is shown whole, unmoved. Otherwise the host is the content's
// size plus the bars it needs, cut to the free area, and is moved the least that keeps its frame
// inside the free area. A bar for one direction takes room from the other, which can then need
// its own bar too.
Placement place(QSize content, const QRect& available, const QMargins& frame, int barWidth,
                QPoint frameAt);

class Host : public QScrollArea {
    Q_OBJECT
  public:
    Host();

    MainWindow* mainWindow() const { return root_; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Applies place() for the host's screen as it is now; does nothing when neither the free
    // area nor the frame have changed since the last time, so that a size the user chose stays.
    // Called on showing, on moves (the frame's size arrives from the window manager once the
    // window is on screen), and when the window goes to another screen or its free area changes.
    void fitToScreen();
    void fitSoon();
    void watch(QScreen* screen);

    MainWindow* root_;
    QScreen* watched_ = nullptr;
    QPointer<QWindow> followed_; // the native window whose screen changes are followed
    // What the last fit was made for.
    QRect fittedArea_;
    QMargins fittedFrame_;
    bool fitted_ = false;
    bool fitPending_ = false;
};

} // namespace app
