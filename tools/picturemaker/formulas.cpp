#include "tools/picturemaker/drawing.h"

namespace maker {
// PLACEHOLDER: blank until drawn.
QImage drawFormula1() { QImage i(383, 205, QImage::Format_RGB32); i.fill(Qt::white); return i; }
// PLACEHOLDER: blank until drawn.
QImage drawFormula2() { QImage i(280, 200, QImage::Format_RGB32); i.fill(Qt::white); return i; }
// PLACEHOLDER: blank until drawn.
QImage drawFormula3() { QImage i(273, 199, QImage::Format_RGB32); i.fill(Qt::white); return i; }
// PLACEHOLDER: blank until drawn.
QImage drawFormula4() { QImage i(231, 202, QImage::Format_RGB32); i.fill(Qt::white); return i; }
} // namespace maker
