// Draws the program's thirteen pictures and writes them as GIF files (and, with --png, as PNG files
// for looking at). Usage: picturemaker OUTDIR [--png] [NAME...]
// "icon", the application icon, is drawn only when named and is written as icon.png alone:
// `picturemaker app icon && mv app/icon.png app/double-pipe-u.png`.
#include "tools/picturemaker/drawing.h"
#include "tools/picturemaker/gifwriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdlib>

namespace {

struct Entry {
    const char* name;
    QImage (*draw)();
    int width;
    int height;
    bool picture = true; // one of the program's GIFs; otherwise a PNG for the desktop
};

const Entry entries[] = {
    {"banner", maker::drawBanner, 370, 69},
    {"pipe_sizes", maker::drawPipeSizes, 818, 727},
    {"fouling_factors", maker::drawFoulingFactors, 517, 253},
    {"pipe_sizes_us", maker::drawPipeSizesUs, 818, 727},
    {"fouling_factors_us", maker::drawFoulingFactorsUs, 517, 253},
    {"thick_schematic", maker::drawThickSchematic, 445, 302},
    {"thin_schematic", maker::drawThinSchematic, 457, 297},
    {"formula1", maker::drawFormula1, 383, 205},
    {"formula2", maker::drawFormula2, 280, 200},
    {"formula3", maker::drawFormula3, 273, 199},
    {"formula4", maker::drawFormula4, 231, 202},
    {"hairpin_bank", maker::drawHairpinBank, 640, 430},
    {"bundle_sections", maker::drawBundleSections, 640, 300},
    {"icon", maker::drawIcon, 256, 256, false},
};

} // namespace

int main(int argc, char** argv)
{
    // libimagequant may spread work over OpenMP threads; one thread keeps the output
    // identical from run to run.
    setenv("OMP_NUM_THREADS", "1", 1);
    // Fonts come from fontconfig; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool png = args.removeAll(QStringLiteral("--png")) > 0;
    if (args.isEmpty()) {
        err << "usage: picturemaker OUTDIR [--png] [NAME...]\n";
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    int failures = 0;
    for (const Entry& e : entries) {
        if (args.isEmpty() ? !e.picture : !args.contains(QLatin1String(e.name)))
            continue;
        const QImage image = e.draw();
        if (image.width() != e.width || image.height() != e.height) {
            err << e.name << ": drawn " << image.width() << "x" << image.height() << ", must be "
                << e.width << "x" << e.height << "\n";
            ++failures;
            continue;
        }
        const QString base = out.filePath(QLatin1String(e.name));
        if (e.picture) {
            const QString error = maker::writeGif(image, base + QStringLiteral(".gif"));
            if (!error.isEmpty()) {
                err << e.name << ": " << error << "\n";
                ++failures;
            }
        }
        if ((png || !e.picture) && !image.save(base + QStringLiteral(".png"))) {
            err << e.name << ": cannot write " << base << ".png\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
