#include "app/host.h"

#include "app/mainwindow.h"

#include <QCloseEvent>
#include <QPainter>

namespace app {

Host::Host() : root_(new MainWindow) {
    setObjectName(QStringLiteral("host"));
    setWidget(root_);
    // The keyboard starts in the main window's first field here too.
    root_->focusFirstField();
    // The viewport paints its own white below: the main window's white, where a window made
    // larger than the main window shows more than it.
    viewport()->setAutoFillBackground(false);
    setWindowTitle(root_->windowTitle());
    connect(root_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    // The title's modified mark too: the title the desktop shows is the host's.
    root_->installEventFilter(this);
    resize(root_->size());
    windowfit::fit(this);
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

} // namespace app
