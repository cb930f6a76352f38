#include "tools/picturemaker/drawing.h"

namespace maker {
// PLACEHOLDER: blank until drawn.
QImage drawPipeSizes() { QImage i(818, 727, QImage::Format_RGB32); i.fill(Qt::white); return i; }
// PLACEHOLDER: blank until drawn.
QImage drawFoulingFactors() { QImage i(517, 253, QImage::Format_RGB32); i.fill(Qt::white); return i; }
} // namespace maker
