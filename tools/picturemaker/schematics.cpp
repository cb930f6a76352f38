#include "tools/picturemaker/drawing.h"

namespace maker {
// PLACEHOLDER: blank until drawn.
QImage drawThickSchematic() { QImage i(445, 302, QImage::Format_RGB32); i.fill(Qt::white); return i; }
// PLACEHOLDER: blank until drawn.
QImage drawThinSchematic() { QImage i(457, 297, QImage::Format_RGB32); i.fill(Qt::white); return i; }
} // namespace maker
