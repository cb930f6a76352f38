// The two cross-section schematics of the second-stage form: an end view of the double pipe,
// drawn as if the pipes ran away towards the upper right, with the dimensions whose values the
// user types into the form's fields. Index 1 is always the inner tube, index 2 the outer pipe.
#include "tools/picturemaker/drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace maker {

namespace {

// Palette: blue belongs to the outer pipe, orange/red to the inner tube, in the drawing and in
// the labels alike, so a glance tells which pipe a dimension refers to.
const QColor outerFill(0xbf, 0xdf, 0xf5);
const QColor outerEdge(0x1f, 0x4f, 0x9a);
const QColor outerRecede(0x6c, 0xae, 0xe0);
const QColor outerFarEnd(0xb8, 0xd8, 0xf0);
const QColor innerFill(0xf7, 0xa8, 0x4a);
const QColor innerEdge(0xc4, 0x1e, 0x1e);
const QColor innerRecede(0xec, 0x8a, 0x22);
const QColor innerFarEnd(0xf4, 0xc4, 0x8c);
// The thin-wall drawing has bare circles, so their lines are darker to hold their own.
const QColor thinOuterEdge(0x14, 0x34, 0x86);
const QColor thinInnerEdge(0x9c, 0x12, 0x12);
const QColor outerDim(0x2a, 0x4a, 0x80);
const QColor innerDim(0x9a, 0x4c, 0x10);
const QColor outerLabel(0x16, 0x4f, 0xc0);
const QColor innerLabel(0xd8, 0x62, 0x00);

// Where the far end of the pipes lies relative to the near end; chosen so that the far outer
// rim still fits inside the picture.
const QPointF recession(140.0, -40.0);

// Type sizes in pixels: the main letter and its subscript, which sits lower by subDrop.
constexpr int letterPixels = 17;
constexpr int subscriptPixels = 12;
constexpr double subDrop = 4.5;

// Arrowhead proportions.
constexpr double arrowLength = 9.0;
constexpr double arrowHalfWidth = 3.2;

// How far an extension line stops short of the object and runs past its dimension line.
constexpr double extensionGap = 3.0;
constexpr double extensionOvershoot = 3.0;

// Free space between a label and the two ends of the dimension line broken around it.
constexpr double labelPadding = 3.0;

QImage blankCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A letter with a subscript, such as D with "o2", set as real type rather than "D_o2". As in
// mathematical setting, letters are italic and digits upright; an italic 1 would read as an l.
class Label {
public:
    Label(const QString& letter, const QString& subscript, const QColor& colour, bool bold)
        : colour_(colour)
    {
        const QFont letterFont = font(letterPixels, bold, true);
        QPointF pen(0, 0);
        add(letter, letterFont, pen);
        // The italic letter leans right over its advance; a small kern keeps the subscript
        // clear of it without opening a visible gap.
        pen += QPointF(0.5, subDrop);
        for (const QChar ch : subscript)
            add(QString(ch), font(subscriptPixels, bold, !ch.isDigit()), pen);
    }

    QSizeF size() const { return box_.size(); }

    // Draws the label with its ink box centred on the given point.
    void drawCentred(QPainter& p, const QPointF& centre) const
    {
        const QPointF origin = centre - box_.center();
        p.setPen(colour_);
        for (const Run& run : runs_) {
            p.setFont(run.font);
            p.drawText(origin + run.at, run.text);
        }
    }

private:
    struct Run {
        QString text;
        QFont font;
        QPointF at;
    };

    static QFont font(int pixels, bool bold, bool italic)
    {
        QFont f(QStringLiteral("Nimbus Roman"));
        f.setPixelSize(pixels);
        f.setItalic(italic);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }

    void add(const QString& text, const QFont& f, QPointF& pen)
    {
        const QFontMetricsF m(f);
        runs_.push_back({text, f, pen});
        const QRectF ink = m.tightBoundingRect(text).translated(pen);
        box_ = box_.isNull() ? ink : box_.united(ink);
        pen.rx() += m.horizontalAdvance(text);
    }

    QColor colour_;
    std::vector<Run> runs_;
    QRectF box_;
};

QPointF unit(const QPointF& v)
{
    const double length = std::hypot(v.x(), v.y());
    return v / length;
}

// A filled arrowhead with its tip at `tip`, pointing along `direction`.
void arrowhead(QPainter& p, const QPointF& tip, const QPointF& direction, const QColor& colour)
{
    const QPointF d = unit(direction);
    const QPointF n(-d.y(), d.x());
    const QPointF base = tip - d * arrowLength;
    const QPolygonF head{tip, base + n * arrowHalfWidth, base - n * arrowHalfWidth};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

void thinLine(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour)
{
    p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
}

// A dimension line from a to b, arrowed at both ends and broken in the middle for its label.
void dimension(QPainter& p, const QPointF& a, const QPointF& b, const Label& label,
               const QColor& colour)
{
    const QPointF d = unit(b - a);
    const QPointF middle = (a + b) / 2.0;
    // Half the room the label needs along the line (the lines here are horizontal or vertical).
    const QSizeF s = label.size();
    const double half = (std::abs(d.x()) > std::abs(d.y()) ? s.width() : s.height()) / 2.0
                        + labelPadding;
    // The line stops where the arrowhead's base begins so the tip stays sharp.
    thinLine(p, a + d * (arrowLength - 1.0), middle - d * half, colour);
    thinLine(p, middle + d * half, b - d * (arrowLength - 1.0), colour);
    arrowhead(p, a, -d, colour);
    arrowhead(p, b, d, colour);
    label.drawCentred(p, middle);
}

// An extension line from near the object point `from` out past the dimension line at `to`.
void extension(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour)
{
    const QPointF d = unit(to - from);
    thinLine(p, from + d * extensionGap, to + d * extensionOvershoot, colour);
}

// The two points where lines running along `recession` touch a circle of radius r about c:
// the silhouette of a cylinder seen at that slant. First the upper point, then the lower.
std::pair<QPointF, QPointF> silhouettePoints(const QPointF& c, double r)
{
    const QPointF d = unit(recession);
    const QPointF n(-d.y(), d.x()); // points down-right for a recession up-right
    return {c - n * r, c + n * r};
}

// The far rim of a pipe: the arc of its far-end circle that lies beyond the silhouette lines,
// on the side away from the viewer's end face.
void farRim(QPainter& p, const QPointF& c, double r, const QPen& pen)
{
    const QPointF far = c + recession;
    const QPointF d = unit(recession);
    // Angle (Qt's convention: degrees, counter-clockwise, y up) of the recession direction.
    const double heading = std::atan2(-d.y(), d.x()) * 180.0 / std::numbers::pi;
    QPainterPath arc;
    const QRectF box(far.x() - r, far.y() - r, 2 * r, 2 * r);
    arc.arcMoveTo(box, heading + 90.0);
    arc.arcTo(box, heading + 90.0, -180.0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
}

// Lines from the near end of a pipe of radius r towards its far end.
void receding(QPainter& p, const QPointF& c, double r, const QPen& pen)
{
    const auto [upper, lower] = silhouettePoints(c, r);
    p.setPen(pen);
    p.drawLine(upper, upper + recession);
    p.drawLine(lower, lower + recession);
}

QPen outerRecedePen() { return QPen(outerRecede, 1.6, Qt::SolidLine, Qt::RoundCap); }

QPen innerRecedePen()
{
    QPen pen(innerRecede, 1.5, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({4.0, 3.0});
    return pen;
}

QPen innerFarPen()
{
    QPen pen(innerFarEnd, 1.2, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({4.0, 3.5});
    return pen;
}

// The receding part of the drawing, which lies behind the end face.
void pipesBehind(QPainter& p, const QPointF& c, double outerR)
{
    farRim(p, c, outerR, QPen(outerFarEnd, 1.2));
    receding(p, c, outerR, outerRecedePen());
}

// Hidden edges of the inner tube, which shows through the outer pipe as dashed lines.
void innerHidden(QPainter& p, const QPointF& c, double innerR)
{
    farRim(p, c, innerR, innerFarPen());
    receding(p, c, innerR, innerRecedePen());
}

QPainterPath ring(const QPointF& c, double outside, double inside)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(c, outside, outside);
    path.addEllipse(c, inside, inside);
    return path;
}

void circle(QPainter& p, const QPointF& c, double r, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
}

} // namespace

QImage drawThickSchematic()
{
    QImage image = blankCanvas(445, 302);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Half-pixel centre so the horizontal and vertical tangents fall on pixel centres and the
    // extension lines drawn along them come out crisp.
    const QPointF c(184.5, 167.5);
    const double ro2 = 114.0; // outer pipe, outside
    const double ri2 = 96.0;  // outer pipe, inside
    const double ro1 = 48.0;  // inner tube, outside
    const double ri1 = 38.0;  // inner tube, inside

    pipesBehind(p, c, ro2);

    // End faces.
    p.setPen(Qt::NoPen);
    p.setBrush(outerFill);
    p.drawPath(ring(c, ro2, ri2));
    circle(p, c, ro2, outerEdge, 1.6);
    circle(p, c, ri2, outerEdge, 1.6);

    innerHidden(p, c, ro1);

    p.setPen(Qt::NoPen);
    p.setBrush(innerFill);
    p.drawPath(ring(c, ro1, ri1));
    circle(p, c, ro1, innerEdge, 1.5);
    circle(p, c, ri1, innerEdge, 1.5);

    const Label dO2(QStringLiteral("D"), QStringLiteral("o2"), outerLabel, true);
    const Label dI2(QStringLiteral("D"), QStringLiteral("i2"), outerLabel, true);
    const Label t2(QStringLiteral("t"), QStringLiteral("2"), outerLabel, true);
    const Label dI1(QStringLiteral("D"), QStringLiteral("i1"), innerLabel, false);
    const Label dO1(QStringLiteral("D"), QStringLiteral("o1"), innerLabel, false);
    const Label t1(QStringLiteral("t"), QStringLiteral("1"), innerLabel, false);

    // Outer pipe: both diameters stand at the far left, the outside one furthest out.
    const double xO2 = 16.5;
    const double xI2 = 50.5;
    const double top2 = c.y() - ro2, bottom2 = c.y() + ro2;
    const double topI2 = c.y() - ri2, bottomI2 = c.y() + ri2;
    extension(p, {c.x(), top2}, {xO2, top2}, outerDim);
    extension(p, {c.x(), bottom2}, {xO2, bottom2}, outerDim);
    extension(p, {c.x(), topI2}, {xI2, topI2}, outerDim);
    extension(p, {c.x(), bottomI2}, {xI2, bottomI2}, outerDim);
    dimension(p, {xO2, top2}, {xO2, bottom2}, dO2, outerDim);
    dimension(p, {xI2, topI2}, {xI2, bottomI2}, dI2, outerDim);

    // The outer wall's thickness is the band between the two top extension lines; the arrow
    // comes down onto it from above.
    const double xT2 = 92.5;
    const QPointF t2Tip(xT2, top2 - 0.5);
    thinLine(p, {xT2, 27.0}, t2Tip - QPointF(0, arrowLength - 1.0), outerDim);
    arrowhead(p, t2Tip, {0, 1}, outerDim);
    t2.drawCentred(p, {xT2, 16.0});

    // Inner tube: both diameters below it, inside the annulus, the outside one lower.
    const double yI1 = 226.5;
    const double yO1 = 245.5;
    const double leftI1 = c.x() - ri1, rightI1 = c.x() + ri1;
    const double leftO1 = c.x() - ro1, rightO1 = c.x() + ro1;
    extension(p, {leftI1, c.y()}, {leftI1, yI1}, innerDim);
    extension(p, {rightI1, c.y()}, {rightI1, yI1}, innerDim);
    extension(p, {leftO1, c.y()}, {leftO1, yO1}, innerDim);
    extension(p, {rightO1, c.y()}, {rightO1, yO1}, innerDim);
    dimension(p, {leftI1, yI1}, {rightI1, yI1}, dI1, innerDim);
    dimension(p, {leftO1, yO1}, {rightO1, yO1}, dO1, innerDim);

    // The inner wall's thickness: an arrow from the right onto the tube's right wall.
    const QPointF t1Tip(rightO1 + 1.0, c.y());
    const double t1Tail = t1Tip.x() + 21.0;
    thinLine(p, {t1Tail, c.y()}, t1Tip + QPointF(arrowLength - 1.0, 0), innerDim);
    arrowhead(p, t1Tip, {-1, 0}, innerDim);
    t1.drawCentred(p, {t1Tail + 3.0 + t1.size().width() / 2.0, c.y()});

    return image;
}

QImage drawThinSchematic()
{
    QImage image = blankCanvas(457, 297);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QPointF c(184.5, 166.5);
    const double r2 = 114.0; // outer pipe
    const double r1 = 48.0;  // inner tube

    pipesBehind(p, c, r2);
    circle(p, c, r2, thinOuterEdge, 2.0);
    innerHidden(p, c, r1);
    circle(p, c, r1, thinInnerEdge, 2.0);

    const Label d2(QStringLiteral("D"), QStringLiteral("2"), outerLabel, true);
    const Label d1(QStringLiteral("D"), QStringLiteral("1"), innerLabel, true);

    const double x2 = 17.5;
    const double top = c.y() - r2, bottom = c.y() + r2;
    extension(p, {c.x(), top}, {x2, top}, outerDim);
    extension(p, {c.x(), bottom}, {x2, bottom}, outerDim);
    dimension(p, {x2, top}, {x2, bottom}, d2, outerDim);

    const double y1 = 234.5;
    const double left = c.x() - r1, right = c.x() + r1;
    extension(p, {left, c.y()}, {left, y1}, innerDim);
    extension(p, {right, c.y()}, {right, y1}, innerDim);
    dimension(p, {left, y1}, {right, y1}, d1, innerDim);

    return image;
}

} // namespace maker
