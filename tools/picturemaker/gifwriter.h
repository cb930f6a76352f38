#pragma once
#include <QImage>
#include <QString>

namespace maker {

// Writes `image` as a GIF89a file: one full-size image at (0, 0), a 256-entry global colour table,
// no local table, not interlaced, no transparent colour. The palette comes from libimagequant so
// that antialiased edges keep their in-between shades. Returns an error text, empty on success.
QString writeGif(const QImage& image, const QString& path);

} // namespace maker
