#pragma once
// The screens the window-size tests set up on the offscreen platform, side by side:
//   laptop 1366 × 768 at (0, 0), desk 1920 × 1080 at (1366, 0), small 1280 × 720 at (3286, 0),
//   and with `wide` a 3840 × 2160 screen at (4566, 0).
// That platform gives every window a 2-pixel frame on each side and has no panels, so the free
// area is the whole screen.

#include <QFile>
#include <QTemporaryDir>

namespace fixture {

// Writes the screens into `dir` and points the offscreen platform at them; call before the
// application is made. False if the file cannot be written.
inline bool useTestScreens(const QTemporaryDir& dir, bool wide = false)
{
    QFile screens(dir.filePath(QStringLiteral("screens.json")));
    if (!dir.isValid() || !screens.open(QIODevice::WriteOnly))
        return false;
    screens.write(R"({"windowFrameMargins": true, "screens": [
        {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1},
        {"name": "desk", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
        {"name": "small", "x": 3286, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "dpr": 1})");
    if (wide)
        screens.write(R"(,
        {"name": "wide", "x": 4566, "y": 0, "width": 3840, "height": 2160, "logicalDpi": 96, "dpr": 1})");
    screens.write("\n    ]}");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    return true;
}

} // namespace fixture
