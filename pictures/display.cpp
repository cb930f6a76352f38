#include "pictures/display.h"

#include <QPainter>

namespace pictures {

Canvas::Canvas(QWidget* parent, QSize size) : QWidget(parent)
{
    setFixedSize(size);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

void Canvas::setPicture(const QImage& image, QPoint at)
{
    photo = QPixmap::fromImage(image);
    offset = at;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (photo.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(offset, photo);
}

Canvas* display(QWidget* window, QSize size, QPoint at, Picture picture, QPoint offset)
{
    auto* canvas = new Canvas(window, size);
    canvas->setPicture(decode(storedText(picture)), offset);
    canvas->move(at);
    canvas->raise();
    canvas->show();
    return canvas;
}

} // namespace pictures
