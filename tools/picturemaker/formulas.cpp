// The four formula pictures: the relations behind Ui, Uo and the total resistance of each wall
// and fouling configuration, typeset as mathematics. A small box-model typesetter does the work:
// a line is written in a TeX-like markup, parsed into boxes (glyph runs, subscripted atoms,
// built-up fractions) and painted centred, black on white.
#include "tools/picturemaker/drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace maker {
namespace {

// One type size for all four pictures so they read as a family; 16 px lets the longest line,
// configuration 1's total resistance, span the width its picture was laid out for.
constexpr qreal kTypeSize = 16.0;
constexpr qreal kSubscriptScale = 0.7;

// The image carries 72 dpi so that a point is a pixel: sizes below are pixels, fractional ones
// included, and the result does not depend on the machine's screen settings.
constexpr int kDotsPerMeter72Dpi = 2835;

QFont mathFont(qreal size, bool italic, bool bold)
{
    QFont font(QStringLiteral("Nimbus Roman"));
    font.setPointSizeF(size);
    font.setItalic(italic);
    font.setBold(bold);
    font.setKerning(true);
    // Vertical-only hinting keeps the baselines crisp without rounding the advances, so the
    // measured widths are the ones that get painted.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Metrics taken on a 72 dpi device, the same resolution the pictures are painted at.
QFontMetricsF metricsOf(const QFont& font)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMeter72Dpi);
        image.setDotsPerMeterY(kDotsPerMeter72Dpi);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

// A painted element relative to its box's origin (the left end of the baseline): a glyph run,
// or a filled rule when the text is empty.
struct Piece {
    QPointF at;
    QString text;
    QFont font;
    QRectF rule;
};

// The typesetter's box: advance width, ink extent above and below the baseline, and the
// elements to paint.
struct Box {
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    QList<Piece> pieces;

    void place(const Box& inner, QPointF at)
    {
        for (Piece p : inner.pieces) {
            p.at += at;
            p.rule.translate(at);
            pieces.append(p);
        }
        ascent = std::max(ascent, inner.ascent - at.y());
        descent = std::max(descent, inner.descent + at.y());
        width = std::max(width, at.x() + inner.width);
    }

    void append(const Box& next)
    {
        place(next, QPointF(width, 0));
    }

    void paint(QPainter& painter, QPointF origin) const
    {
        for (const Piece& p : pieces) {
            if (p.text.isEmpty()) {
                painter.fillRect(p.rule.translated(origin), Qt::black);
            } else {
                painter.setFont(p.font);
                painter.drawText(p.at + origin, p.text);
            }
        }
    }
};

Box glyphs(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics = metricsOf(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    Box box;
    box.width = metrics.horizontalAdvance(text);
    box.ascent = std::max<qreal>(0, -ink.top());
    box.descent = std::max<qreal>(0, ink.bottom());
    box.pieces.append({QPointF(0, 0), text, font, {}});
    return box;
}

Box gap(qreal width)
{
    Box box;
    box.width = width;
    return box;
}

// Parses one line of markup into a box:
//   letters are italic, digits and ( ) / upright; \Delta, \pi and \ln as in maths books;
//   x_y or x_{yz} is a subscript; \frac{num}{den} a built-up fraction; \text{...} upright words;
//   = and + get relation and operator spacing; ; is punctuation; \enspace is half an em;
//   a blank between two factors is a hair space, as a product is written by juxtaposition.
class Typesetter {
public:
    Typesetter(qreal size, bool bold)
        : size_(size), bold_(bold)
    {
        // The fraction bar sits on the maths axis, the height of the middle of a plus sign.
        const QFont upright = mathFont(size, false, bold);
        const QFontMetricsF metrics = metricsOf(upright);
        axis_ = -metrics.tightBoundingRect(QStringLiteral("+")).center().y();
        ascender_ = -metrics.tightBoundingRect(QStringLiteral("h")).top();
    }

    Box line(const QString& markup)
    {
        text_ = markup;
        pos_ = 0;
        return row(size_);
    }

private:
    // Thickness of the fraction bars; whole pixels keep them sharp.
    qreal ruleThickness() const { return bold_ ? 2.0 : 1.0; }

    enum class Kind { Atom, Relation, Operator, Punctuation, Space, Blank };
    struct Item {
        Kind kind;
        Box box;
        bool fraction = false;
    };

    QChar peek() const { return pos_ < text_.size() ? text_.at(pos_) : QChar(); }

    QString command()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_.at(pos_).isLetter())
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    QString braced()
    {
        if (peek() != u'{')
            return QString();
        int depth = 0;
        const qsizetype start = pos_ + 1;
        for (; pos_ < text_.size(); ++pos_) {
            if (text_.at(pos_) == u'{')
                ++depth;
            else if (text_.at(pos_) == u'}' && --depth == 0)
                break;
        }
        const QString inner = text_.mid(start, pos_ - start);
        ++pos_;
        return inner;
    }

    Box group(qreal size)
    {
        // A group is parsed by a nested pass over its own text.
        const QString inner = braced();
        const QString saved = text_;
        const qsizetype savedPos = pos_;
        text_ = inner;
        pos_ = 0;
        Box box = row(size);
        text_ = saved;
        pos_ = savedPos;
        return box;
    }

    Box subscripted(const Box& base, qreal size)
    {
        Box sub;
        if (peek() == u'{') {
            sub = group(size * kSubscriptScale);
        } else {
            const QChar c = text_.at(pos_++);
            sub = glyphs(c, mathFont(size * kSubscriptScale, c.isLetter(), bold_));
        }
        // Lowered by about a quarter of the type size: below the baseline, yet its top stays
        // under the middle of the base letter.
        Box box = base;
        box.place(sub, QPointF(base.width, 0.24 * size));
        return box;
    }

    Box fraction(qreal size)
    {
        const Box num = group(size);
        const Box den = group(size);
        const qreal rule = ruleThickness();
        const qreal clearance = 0.16 * size;
        const qreal overhang = 0.1 * size;
        const qreal inner = std::max(num.width, den.width);
        const qreal barWidth = inner + 2 * overhang;
        // The bar's top lies on a whole pixel once the line's baseline does.
        const qreal barTop = -std::round(axis_ + rule / 2);
        // Numerators and denominators keep a common baseline across a line unless their ink
        // reaches further, as in a numerator with parentheses.
        const qreal numBase = barTop - clearance - std::max(num.descent, 0.2 * size);
        const qreal denBase = barTop + rule + clearance + std::max(den.ascent, ascender_);
        Box box;
        box.place(num, QPointF(overhang + (inner - num.width) / 2, numBase));
        box.place(den, QPointF(overhang + (inner - den.width) / 2, denBase));
        box.pieces.append({{}, QString(), QFont(), QRectF(0, barTop, barWidth, rule)});
        box.width = barWidth;
        box.ascent = std::max(box.ascent, -barTop);
        box.descent = std::max(box.descent, barTop + rule);
        return box;
    }

    Item next(qreal size)
    {
        const QFont italic = mathFont(size, true, bold_);
        const QFont upright = mathFont(size, false, bold_);
        const QChar c = text_.at(pos_);
        if (c == u' ') {
            while (peek() == u' ')
                ++pos_;
            return {Kind::Blank, gap(0.12 * size)};
        }
        ++pos_;
        if (c == u'\\') {
            const QString name = command();
            if (name == u"frac")
                return {Kind::Atom, fraction(size), true};
            if (name == u"enspace")
                return {Kind::Space, gap(0.5 * size)};
            if (name == u"text")
                return {Kind::Atom, glyphs(braced(), upright)};
            if (name == u"Delta")
                return {Kind::Atom, glyphs(QStringLiteral(u"\u0394"), upright)};
            if (name == u"pi")
                return {Kind::Atom, glyphs(QStringLiteral(u"\u03c0"), italic)};
            if (name == u"ln")
                return {Kind::Atom, glyphs(QStringLiteral("ln"), upright)};
            return {Kind::Atom, glyphs(name, italic)};
        }
        if (c == u'=')
            return {Kind::Relation, glyphs(c, upright)};
        if (c == u'+')
            return {Kind::Operator, glyphs(c, upright)};
        if (c == u';')
            return {Kind::Punctuation, glyphs(c, upright)};
        if (!c.isLetter())
            return {Kind::Atom, glyphs(c, upright)};
        Box letter = glyphs(c, italic);
        // The italic f reaches far beyond its advance; without half its overhang added, the hook
        // swallows the dot of a following i, as in the subscript fi.
        if (c == u'f')
            letter.width += 0.5 * std::max<qreal>(0, -metricsOf(italic).rightBearing(c));
        return {Kind::Atom, letter};
    }

    Box row(qreal size)
    {
        QList<Item> items;
        while (pos_ < text_.size()) {
            if (peek() == u'_' && !items.isEmpty()) {
                ++pos_;
                items.last().box = subscripted(items.last().box, size);
                continue;
            }
            items.append(next(size));
        }
        Box box;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& item = items.at(i);
            if (item.kind == Kind::Space) {
                box.append(item.box);
                continue;
            }
            if (item.kind == Kind::Blank) {
                // A hair space only between two factors; operators bring their own spacing.
                const bool between = i > 0 && i + 1 < items.size()
                        && items.at(i - 1).kind == Kind::Atom && items.at(i + 1).kind == Kind::Atom;
                if (between)
                    box.append(item.box);
                continue;
            }
            // Relations get a thick space each side; the plus signs, which here always join
            // built-up fractions, get more, so the terms of a sum stand apart. After a
            // semicolon the next formula starts half an em away.
            qreal before = 0;
            qreal after = 0;
            if (item.kind == Kind::Relation)
                before = after = 0.33 * size;
            else if (item.kind == Kind::Operator)
                before = after = 0.55 * size;
            else if (item.kind == Kind::Punctuation)
                after = 0.5 * size;
            // A fraction bar would otherwise run into the punctuation that follows it.
            if (item.kind == Kind::Punctuation && i > 0) {
                qsizetype j = i - 1;
                while (j > 0 && items.at(j).kind == Kind::Blank)
                    --j;
                if (items.at(j).fraction)
                    before = 0.15 * size;
            }
            if (i == 0)
                before = 0;
            if (i + 1 == items.size())
                after = 0;
            box.append(gap(before));
            box.append(item.box);
            box.append(gap(after));
        }
        return box;
    }

    qreal size_;
    bool bold_;
    qreal axis_ = 0;
    qreal ascender_ = 0;
    QString text_;
    qsizetype pos_ = 0;
};

struct Line {
    QString markup;
    bool bold = false;
};

// Paints four formula lines centred on a common vertical axis at centreX, spread over the
// height so that the white space above, between and below them is equal.
QImage drawFormulas(int width, int height, qreal centreX, const QList<Line>& lines)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter72Dpi);
    image.setDotsPerMeterY(kDotsPerMeter72Dpi);
    image.fill(Qt::white);

    QList<Box> boxes;
    qreal inkHeight = 0;
    for (const Line& line : lines) {
        Typesetter setter(kTypeSize, line.bold);
        boxes.append(setter.line(line.markup));
        inkHeight += boxes.last().ascent + boxes.last().descent;
    }
    const qreal space = (height - inkHeight) / (boxes.size() + 1);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    qreal top = 0;
    for (const Box& box : boxes) {
        top += space;
        // Whole-pixel baselines keep the fraction bars on pixel rows.
        const qreal baseline = std::round(top + box.ascent);
        box.paint(painter, QPointF(centreX - box.width / 2, baseline));
        top += box.ascent + box.descent;
    }
    return image;
}

// Lines shared between configurations: the heat balance by all four, the coefficients and areas
// with the tube wall by 1 and 2, and those with thin walls by 3 and 4.
const QString kBalance = QStringLiteral(
        u"U_i A_i \\Delta T = U_o A_o \\Delta T = \\frac{\\Delta T}{R_{Tot}}");
const QString kThickCoefficients = QStringLiteral(
        u"U_i = \\frac{1}{A_i R_{Tot}} ; U_o = \\frac{1}{A_o R_{Tot}}");
const QString kThickAreas = QStringLiteral(
        u"\\text{where,}\\enspace A_i = \\pi D_{i1} L ; A_o = \\pi D_{o1} L");
const QString kThinCoefficients = QStringLiteral(u"U_i = U_o = \\frac{1}{A R_{Tot}}");
const QString kThinAreas = QStringLiteral(u"A_i = A_o = A = \\pi D_1 L");

} // namespace

QImage drawFormula1()
{
    // The block's axis sits a little left of the middle: the long resistance line then spans
    // x 21 to 348 and the shorter lines stay within the first 295 pixels, the part of the
    // picture that the results canvas shows.
    return drawFormulas(383, 205, 185,
            {{kBalance},
             {kThickCoefficients, true},
             {kThickAreas},
             {QStringLiteral(u"R_{Tot} = \\frac{1}{h_i A_i} + \\frac{1}{h_o A_o}"
                             u" + \\frac{\\ln(D_{o1}/D_{i1})}{2\\pi k L}"
                             u" + \\frac{R_{fi}}{A_i} + \\frac{R_{fo}}{A_o}")}});
}

QImage drawFormula2()
{
    return drawFormulas(280, 200, 140,
            {{kBalance},
             {kThickCoefficients},
             {kThickAreas},
             {QStringLiteral(u"R_{Tot} = \\frac{1}{h_i A_i} + \\frac{1}{h_o A_o}"
                             u" + \\frac{\\ln(D_{o1}/D_{i1})}{2\\pi k L}")}});
}

QImage drawFormula3()
{
    return drawFormulas(273, 199, 136.5,
            {{kBalance},
             {kThinCoefficients},
             {QStringLiteral(u"\\text{where,}\\enspace ") + kThinAreas},
             {QStringLiteral(u"R_{Tot} = \\frac{1}{h_i A} + \\frac{1}{h_o A}"
                             u" + \\frac{R_{fi}}{A} + \\frac{R_{fo}}{A}")}});
}

QImage drawFormula4()
{
    return drawFormulas(231, 202, 115.5,
            {{kBalance},
             {kThinCoefficients},
             {kThinAreas},
             {QStringLiteral(u"R_{Tot} = \\frac{1}{h_i A} + \\frac{1}{h_o A}")}});
}

} // namespace maker
