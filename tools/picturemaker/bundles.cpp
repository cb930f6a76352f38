// The cross-sections of two annuli of "Tubes and fins": one tube with longitudinal fins,
// and seven bare tubes packed as the densest packing of seven circles packs them, each in its
// shell, drawn to scale from the program's own geometry (thermal/bundle.h) in the schematics'
// colours: blue the shell, orange the tubes and their fins.
#include "thermal/bundle.h"
#include "tools/picturemaker/drawing.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace maker {
namespace {

constexpr double pi = std::numbers::pi;
const QColor shellFill(0xbf, 0xdf, 0xf5);
const QColor shellEdge(0x1f, 0x4f, 0x9a);
const QColor annulusFill(0xff, 0xff, 0xff);
const QColor tubeFill(0xf7, 0xa8, 0x4a);
const QColor tubeEdge(0xc4, 0x1e, 0x1e);
const QColor boreFill(0xfd, 0xf0, 0xe0);
const QColor caption(0x20, 0x20, 0x20);

// One tube of bore d_i and outside d_o (mm) at `centre`, with `fins` fins H × δ standing on it,
// at `scale` pixels a millimetre.
void drawTube(QPainter& p, QPointF centre, double scale, double d_i, double d_o, int fins, double H,
              double delta)
{
    QPainterPath outline;
    outline.addEllipse(centre, d_o / 2 * scale, d_o / 2 * scale);
    for (int k = 0; k < fins; ++k) {
        QPainterPath fin;
        // From just inside the tube's outside to the tip, δ wide, then turned to its place.
        fin.addRect(QRectF(-delta / 2 * scale, -(d_o / 2 + H) * scale, delta * scale, (H + d_o / 4) * scale));
        outline |= QTransform().translate(centre.x(), centre.y()).rotate(360.0 * k / fins).map(fin);
    }
    p.setPen(QPen(tubeEdge, 1.2));
    p.setBrush(tubeFill);
    p.drawPath(outline.simplified());
    p.setBrush(boreFill);
    p.drawEllipse(centre, d_i / 2 * scale, d_i / 2 * scale);
}

void drawShell(QPainter& p, QPointF centre, double scale, double D_i, double D_o)
{
    p.setPen(QPen(shellEdge, 1.5));
    p.setBrush(shellFill);
    p.drawEllipse(centre, D_o / 2 * scale, D_o / 2 * scale);
    p.setBrush(annulusFill);
    p.drawEllipse(centre, D_i / 2 * scale, D_i / 2 * scale);
}

void drawCaption(QPainter& p, QPointF at, const QString& text)
{
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(caption);
    p.drawText(QRectF(at.x() - 150, at.y(), 300, 24), Qt::AlignHCenter | Qt::AlignTop, text);
}

} // namespace

QImage drawBundleSections()
{
    QImage image(640, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 2.6; // pixels a millimetre, both drawings alike

    // A 25.4/21 mm tube with 20 fins 12.7 × 0.9 mm in a 78/89 mm shell.
    thermal::Bundle finned;
    finned.fins = 20;
    finned.height = 0.0127;
    finned.thickness = 0.0009;
    const QPointF left(160, 130);
    drawShell(p, left, scale, 78, 89);
    drawTube(p, left, scale, 21, 25.4, finned.fins, 12.7, 0.9);
    // The caption without the fins' size, which is in mm or in inches as the units shown.
    drawCaption(p, {left.x(), 252}, QStringLiteral("1 tube, %1 fins").arg(finned.fins));

    // Seven bare 25.4/21 mm tubes, one in the middle and six around it touching it, in a shell
    // of 3 × 25.4 mm and a little more: the densest packing of seven.
    const QPointF right(480, 130);
    const double d_o = 25.4, gap = 1.5;
    const double D_i = thermal::packingRatios[6] * d_o + 2 * gap;
    drawShell(p, right, scale, D_i, D_i + 11);
    drawTube(p, right, scale, 21, d_o, 0, 0, 0);
    for (int k = 0; k < 6; ++k) {
        const double a = pi / 3 * k;
        const QPointF at = right + QPointF(std::cos(a), std::sin(a)) * ((d_o + gap / 2) * scale);
        drawTube(p, at, scale, 21, d_o, 0, 0, 0);
    }
    thermal::Bundle seven;
    seven.tubes = 7;
    drawCaption(p, {right.x(), 252}, QString::fromStdString(thermal::summary(seven)));
    return image;
}

} // namespace maker
