#pragma once
// Showing a stored picture on a white canvas of its own.

#include "pictures/stored.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace pictures {

// A fixed-size white area showing one picture with its top-left corner at `offset`; whatever
// falls outside the canvas is cut off. The canvas holds its picture for as long as it lives.
class Canvas : public QWidget {
public:
    Canvas(QWidget* parent, QSize size);

    // Shows `image` with its top-left corner at `offset`, in place of any picture before.
    void setPicture(const QImage& image, QPoint offset);

    QPixmap photo;  // the decoded picture, held here so that it lives with the canvas
    QPoint offset;  // where the picture's top-left corner lies in the canvas

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes a new canvas of `size` in `window`, decodes `picture` anew from its stored text, shows
// it with its top-left corner at `offset` (canvas pixels, may be negative) and places the
// canvas at `at` in the window, above every widget made before it. Nothing is cached.
Canvas* display(QWidget* window, QSize size, QPoint at, Picture picture, QPoint offset);

} // namespace pictures
