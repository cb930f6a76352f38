#include "tools/picturemaker/drawing.h"

namespace maker {
// PLACEHOLDER: blank until drawn.
QImage drawBanner() { QImage i(370, 69, QImage::Format_RGB32); i.fill(Qt::white); return i; }
} // namespace maker
