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
    resize(root_->size());
    windowfit::fit(this);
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
