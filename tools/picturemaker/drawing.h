#pragma once
// The drawings of the thirteen pictures the program shows. Each function paints one picture from
// code and data and returns it as an opaque QImage (Format_RGB32) of exactly its catalogue size.
// The maker quantises each to a 256-colour GIF; see gifwriter.h.

#include <QImage>

namespace maker {

QImage drawBanner();          // 370 x 69
QImage drawPipeSizes();       // 818 x 727
QImage drawFoulingFactors();  // 517 x 253
// The two tables' US customary twins, each of its SI table's size and layout.
QImage drawPipeSizesUs();     // 818 x 727
QImage drawFoulingFactorsUs(); // 517 x 253
QImage drawThickSchematic();  // 445 x 302
QImage drawThinSchematic();   // 457 x 297
QImage drawFormula1();        // 383 x 205
QImage drawFormula2();        // 280 x 200
QImage drawFormula3();        // 273 x 199
QImage drawFormula4();        // 231 x 202
// A bank of four hairpins, the inner stream in two parallel branches, the annulus in series:
// its legs, return bends, the annulus's returns and the connections, in the program's names.
QImage drawHairpinBank();     // 640 x 430
// The cross-sections of a finned tube and of seven bare tubes, each in its shell.
QImage drawBundleSections();  // 640 x 300

// The application icon, the banner's emblem alone on a transparent 256 x 256 ground; written
// as PNG only, for the desktop entry: it is not one of the program's pictures.
QImage drawIcon();

} // namespace maker
