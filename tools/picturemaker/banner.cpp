// The banner of the main window: the program's emblem, an end view of a double pipe in the
// colours of the cross-section schematics, beside its name, version and what it computes.
#include "tools/picturemaker/drawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace maker {
namespace {

// The colours of the schematics: the outer pipe blue, the inner tube orange and red.
const QColor kOuterFill(0xa8, 0xd4, 0xf2);
const QColor kOuterLine(0x1f, 0x5f, 0xa8);
const QColor kInnerFill(0xf6, 0xa3, 0x3a);
const QColor kInnerLine(0xc0, 0x30, 0x20);
const QColor kTitle(0x1f, 0x4a, 0x86);
const QColor kText(0x40, 0x40, 0x40);
const QColor kRule(0xf6, 0xa3, 0x3a);

QFont bannerFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// A pipe wall seen end on: the band between two concentric circles, filled and outlined.
void drawRing(QPainter& painter, QPointF centre, qreal outer, qreal inner, const QColor& fill,
              const QColor& line)
{
    QPainterPath ring;
    ring.addEllipse(centre, outer, outer);
    ring.addEllipse(centre, inner, inner);
    ring.setFillRule(Qt::OddEvenFill);
    painter.setPen(QPen(line, 1.2));
    painter.setBrush(fill);
    painter.drawPath(ring);
}

// The emblem, shared by the banner and the application icon: the outer pipe's wall around the
// annulus, the inner tube's wall around its bore. `scale` 1 is the banner's size, 28 px in radius.
void drawEmblem(QPainter& painter, QPointF centre, qreal scale)
{
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    drawRing(painter, QPointF(0, 0), 28, 22.5, kOuterFill, kOuterLine);
    drawRing(painter, QPointF(0, 0), 13, 8.5, kInnerFill, kInnerLine);
    painter.restore();
}

} // namespace

QImage drawBanner()
{
    QImage image(370, 69, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    drawEmblem(painter, QPointF(36.5, 34.5), 1);

    // Credits, left-aligned beside the emblem: name and version above a thin rule, the
    // program's purpose below it.
    const qreal left = 78;
    const qreal right = 362;
    const QFont title = bannerFont(22, true);
    const QFont version = bannerFont(12, false);
    const QFont text = bannerFont(12, false);

    painter.setFont(title);
    painter.setPen(kTitle);
    painter.drawText(QPointF(left, 24), QStringLiteral("Double Pipe U"));

    painter.setFont(version);
    painter.setPen(kText);
    const QString versionText = QStringLiteral("version 1.0");
    painter.drawText(QPointF(right - QFontMetricsF(version).horizontalAdvance(versionText), 24),
                     versionText);

    painter.fillRect(QRectF(left, 30, right - left, 1), kRule);

    painter.setFont(text);
    painter.drawText(QPointF(left, 46), QStringLiteral("Overall heat-transfer coefficient"));
    painter.drawText(QPointF(left, 61), QStringLiteral("of a double-pipe heat exchanger"));
    return image;
}

QImage drawIcon()
{
    // The emblem alone on a transparent ground: 28 px of radius scaled to 118 px, which with
    // the half outline leaves a margin of about 8 px. A white disc behind it keeps the banner's
    // white annulus and bore on a dark panel too.
    const QPointF centre(128, 128);
    const qreal scale = 4.2;
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 28 * scale, 28 * scale);
    drawEmblem(painter, centre, scale);
    return image;
}

} // namespace maker
