// A bank of hairpins as the Exchanger window's "Hairpins" builds one: four hairpins stacked, each
// two legs of one length, the inner tube (orange) bent back by a return bend inside the annulus's
// return (blue); the inner stream split over two parallel branches (hairpins 1-2 and 3-4), the
// annulus in series from hairpin 4 to hairpin 1, against the inner stream in every leg. Drawn in
// the schematics' colours and labelled with the program's names; it carries no unit.
#include "tools/picturemaker/drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace maker {
namespace {

constexpr int width = 640;
constexpr int height = 430;

const QColor shellFill(0xbf, 0xdf, 0xf5);
const QColor shellEdge(0x1f, 0x4f, 0x9a);
const QColor tubeFill(0xf7, 0xa8, 0x4a);
const QColor tubeEdge(0xc4, 0x1e, 0x1e);
const QColor ink(0x20, 0x20, 0x20);
const QColor dimension(0x60, 0x60, 0x60);

constexpr int hairpins = 4;
constexpr double legLeft = 170;  // the legs' closed ends, where the inner tube leaves the annulus
constexpr double legRight = 420; // where the returns begin
constexpr double legGap = 36;    // between a hairpin's two legs, centre to centre
constexpr double pitch = 80;     // from one hairpin to the next
constexpr double annulus = 24;   // the annulus's outside, as drawn
constexpr double tube = 6;       // the inner tube's
constexpr double tubeEnd = 140;  // where the inner tube's piping meets it
constexpr double inletHeader = 100, outletHeader = 60; // the inner stream's headers
constexpr double nozzle = legLeft + 25; // the annulus's connections on each leg

double topLeg(int k) { return 88 + pitch * k; } // k from 0: hairpin k + 1
double bottomLeg(int k) { return topLeg(k) + legGap; }

QFont font(int pixels, bool italic = false)
{
    QFont f(QStringLiteral("Nimbus Sans"));
    f.setPixelSize(pixels);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return f;
}

// A pipe along `path`, `size` wide, filled with `fill` between edges of `edge`.
void pipe(QPainter& p, const QPainterPath& path, double size, const QColor& fill, const QColor& edge)
{
    p.setBrush(Qt::NoBrush);
    p.strokePath(path, QPen(edge, size + 2.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.strokePath(path, QPen(fill, size, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

// A hairpin's U from (from, top) along the top leg, round its return and back to (from, bottom).
QPainterPath hairpinPath(double from, double top)
{
    QPainterPath path(QPointF(from, top));
    path.lineTo(legRight, top);
    path.arcTo(QRectF(legRight - legGap / 2, top, legGap, legGap), 90, -180);
    path.lineTo(from, top + legGap);
    return path;
}

// A filled arrowhead with its tip at `tip`, pointing along (dx, dy), one of the four directions.
void arrow(QPainter& p, QPointF tip, int dx, int dy, double size, const QColor& colour)
{
    const QPointF back(-dx * size, -dy * size);
    const QPointF side(-dy * size * 0.55, dx * size * 0.55);
    const QPointF points[3] = {tip, tip + back + side, tip + back - side};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(points, 3);
}

void text(QPainter& p, QPointF baseline, const QString& s, const QFont& f, const QColor& colour)
{
    p.setFont(f);
    p.setPen(colour);
    p.drawText(baseline, s);
}

// Text centred on x.
void centred(QPainter& p, double x, double baseline, const QString& s, const QFont& f, const QColor& colour)
{
    text(p, {x - QFontMetricsF(f).horizontalAdvance(s) / 2, baseline}, s, f, colour);
}

} // namespace

QImage drawHairpinBank()
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont label = font(14);
    const QFont small = font(13);
    const QFont name = font(14, true);

    // The annulus's connections first, under the legs they join: hairpin k + 2's top leg to
    // hairpin k + 1's bottom leg, and the bank's inlet (hairpin 4) and outlet (hairpin 1).
    for (int k = 0; k + 1 < hairpins; ++k) {
        QPainterPath jumper(QPointF(nozzle, bottomLeg(k)));
        jumper.lineTo(nozzle, topLeg(k + 1));
        pipe(p, jumper, 10, shellFill, shellEdge);
    }
    QPainterPath annulusOut(QPointF(nozzle, topLeg(0)));
    annulusOut.lineTo(nozzle, topLeg(0) - 34);
    pipe(p, annulusOut, 10, shellFill, shellEdge);
    QPainterPath annulusIn(QPointF(nozzle, bottomLeg(hairpins - 1)));
    annulusIn.lineTo(nozzle, bottomLeg(hairpins - 1) + 36);
    pipe(p, annulusIn, 10, shellFill, shellEdge);

    // The legs and their returns, the inner tube in them, the closed ends at the left.
    for (int k = 0; k < hairpins; ++k) {
        pipe(p, hairpinPath(legLeft, topLeg(k)), annulus, shellFill, shellEdge);
        for (double y : {topLeg(k), bottomLeg(k)})
            p.fillRect(QRectF(legLeft - 3, y - annulus / 2 - 2, 4, annulus + 4), shellEdge);
        pipe(p, hairpinPath(tubeEnd, topLeg(k)), tube, tubeFill, tubeEdge);
    }

    // The inner stream's piping: the inlet header into the top legs of hairpins 1 and 3, a
    // bend from each branch's first hairpin to its second, and the outlet header from the
    // bottom legs of hairpins 2 and 4.
    QPainterPath inlet(QPointF(inletHeader, 40));
    inlet.lineTo(inletHeader, topLeg(2));
    inlet.lineTo(tubeEnd, topLeg(2));
    inlet.moveTo(inletHeader, topLeg(0));
    inlet.lineTo(tubeEnd, topLeg(0));
    pipe(p, inlet, tube, tubeFill, tubeEdge);
    for (int k : {0, 2}) {
        QPainterPath bend(QPointF(tubeEnd, bottomLeg(k)));
        const double r = (topLeg(k + 1) - bottomLeg(k)) / 2;
        bend.arcTo(QRectF(tubeEnd - r, bottomLeg(k), 2 * r, 2 * r), 90, 180);
        pipe(p, bend, tube, tubeFill, tubeEdge);
    }
    QPainterPath outlet(QPointF(tubeEnd, bottomLeg(1)));
    outlet.lineTo(outletHeader, bottomLeg(1));
    outlet.lineTo(outletHeader, bottomLeg(3) + 38);
    outlet.moveTo(tubeEnd, bottomLeg(3));
    outlet.lineTo(outletHeader, bottomLeg(3));
    // Where the outlet crosses the inlet header it passes over it.
    p.strokePath(outlet, QPen(Qt::white, tube + 8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    pipe(p, outlet, tube, tubeFill, tubeEdge);

    // Which way each stream flows: the inner stream out along the top legs and back along the
    // bottom ones, the annulus the other way round.
    for (int k = 0; k < hairpins; ++k) {
        arrow(p, {305, topLeg(k)}, 1, 0, 8, tubeEdge);
        arrow(p, {297, bottomLeg(k)}, -1, 0, 8, tubeEdge);
        arrow(p, {240, topLeg(k) - 7.5}, -1, 0, 6, shellEdge);
        arrow(p, {370, bottomLeg(k) - 7.5}, 1, 0, 6, shellEdge);
        if (k + 1 < hairpins)
            arrow(p, {nozzle, bottomLeg(k) + annulus / 2 + 6}, 0, -1, 5, shellEdge);
    }
    arrow(p, {inletHeader, 58}, 0, 1, 9, tubeEdge);
    arrow(p, {outletHeader, bottomLeg(3) + 44}, 0, 1, 9, tubeEdge);
    arrow(p, {nozzle, topLeg(0) - 36}, 0, -1, 9, shellEdge);
    arrow(p, {nozzle, bottomLeg(3) + 24}, 0, -1, 9, shellEdge);

    text(p, {inletHeader + 9, 48}, QStringLiteral("inner in"), label, tubeEdge);
    text(p, {outletHeader + 10, bottomLeg(3) + 44}, QStringLiteral("inner out"), label, tubeEdge);
    text(p, {nozzle + 10, topLeg(0) - 26}, QStringLiteral("annulus out"), label, shellEdge);
    text(p, {nozzle + 10, bottomLeg(3) + 34}, QStringLiteral("annulus in"), label, shellEdge);

    // One leg's length, from the closed end to the return.
    p.setPen(QPen(dimension, 1));
    for (double x : {legLeft, legRight})
        p.drawLine(QPointF(x + 0.5, 26), QPointF(x + 0.5, topLeg(0) - annulus / 2 - 3));
    p.drawLine(QPointF(legLeft + 6, 34.5), QPointF(legRight - 6, 34.5));
    arrow(p, {legLeft + 1, 34.5}, -1, 0, 8, dimension);
    arrow(p, {legRight, 34.5}, 1, 0, 8, dimension);
    p.fillRect(QRectF((legLeft + legRight) / 2 - 40, 26, 80, 16), Qt::white);
    centred(p, (legLeft + legRight) / 2, 39, QStringLiteral("leg_length"), name, ink);

    // The hairpins by number, and the inner stream's two branches.
    const double labelAt = legRight + legGap / 2 + annulus / 2 + 12;
    for (int k = 0; k < hairpins; ++k)
        text(p, {labelAt, topLeg(k) + legGap / 2 + 5}, QStringLiteral("hairpin %1").arg(k + 1), label, ink);
    for (int b = 0; b < 2; ++b) {
        const double top = topLeg(2 * b) - 14, bottom = bottomLeg(2 * b + 1) + 14, x = 540.5;
        p.setPen(QPen(tubeEdge, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(x - 6, top), QPointF(x, top));
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.drawLine(QPointF(x - 6, bottom), QPointF(x, bottom));
        text(p, {x + 7, (top + bottom) / 2 + 5}, QStringLiteral("inner branch %1").arg(b + 1), small, tubeEdge);
    }

    // A return bend, pointed out on the last hairpin.
    const QPointF bend(legRight + legGap / 2, bottomLeg(3) - legGap / 2);
    p.setPen(QPen(ink, 1));
    p.drawLine(bend + QPointF(4, 8), QPointF(450, 384));
    text(p, {395, 398}, QStringLiteral("return bend, in the annulus's return"), small, ink);

    centred(p, width / 2.0, 423,
            QStringLiteral("4 hairpins in counterflow: the inner stream in 2 parallel branches, the annulus in series"),
            label, ink);
    return image;
}

} // namespace maker
