#pragma once
// The window the desktop shows: the main window inside a scroll area with no frame of its own.
// Where the screen has room for the main window and its title bar and borders, the host is the
// main window's size to the pixel and shows no scroll bars. On a smaller screen (a 1366 × 768
// laptop) it fits the screen's free area and the main window scrolls inside it, so that every
// field, button and result can still be reached.

#include "windowfit/windowfit.h"

namespace app {

class MainWindow;

class Host : public windowfit::ScrollWindow {
    Q_OBJECT
  public:
    Host();

    MainWindow* mainWindow() const { return root_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    MainWindow* root_;
};

} // namespace app
