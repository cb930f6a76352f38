// The two reference tables: standard pipe sizes, drawn like a spreadsheet printout, and
// fouling factors, a plain ruled table; each in SI and, as a twin of the same layout, in US
// customary units.
#include "tools/picturemaker/drawing.h"
#include "pictures/pipelayout.h"
#include "thermal/pipes.h"
#include "thermal/units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace maker {

namespace {

// A piece of text in one font, its baseline moved down (positive) or up (negative), set
// `space` pixels after the previous piece (a subscript needs air after an italic capital).
struct Run {
    QString text;
    QFont font;
    qreal drop = 0;
    qreal space = 0;
};
using Runs = QList<Run>;

QFont makeFont(const QString& family, int pixelSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    // Only the named face; a fallback font would make the pictures depend on what else is installed.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return f;
}

qreal runsWidth(const Runs& runs)
{
    qreal w = 0;
    for (const Run& r : runs)
        w += r.space + QFontMetricsF(r.font).horizontalAdvance(r.text);
    return w;
}

void drawRuns(QPainter& p, const Runs& runs, qreal x, qreal baseline)
{
    for (const Run& r : runs) {
        x += r.space;
        p.setFont(r.font);
        p.drawText(QPointF(x, baseline + r.drop), r.text);
        x += QFontMetricsF(r.font).horizontalAdvance(r.text);
    }
}

// Centres the text in the cell: horizontally by its advance, vertically by the capital height of
// its first run, so that digits and capitals sit in the middle of the cell.
void drawCentred(QPainter& p, const Runs& runs, const QRectF& cell)
{
    const qreal cap = QFontMetricsF(runs.first().font).capHeight();
    const qreal x = cell.center().x() - runsWidth(runs) / 2;
    drawRuns(p, runs, std::round(x), std::round(cell.center().y() + cap / 2));
}

// A symbol with a subscript: "D" with "o" below its baseline, say.
Runs subscripted(const QString& symbol, const QFont& symbolFont, const QString& index,
                 const QFont& indexFont, qreal drop, qreal space)
{
    return {{symbol, symbolFont}, {index, indexFont, drop, space}};
}

// ---- Pipe sizes --------------------------------------------------------------------------

// The table's geometry is shared with the pipe-size window, which finds its rows by it.
constexpr int pipeWidth = pictures::pipelayout::width;
constexpr int pipeHeight = pictures::pipelayout::height;
using pictures::pipelayout::groupCount;
using pictures::pipelayout::groupRules;
using pictures::pipelayout::groupStart;
using pictures::pipelayout::headerRule;
using pictures::pipelayout::legendRule;
using pictures::pipelayout::slotBottomRule;
using pictures::pipelayout::slotHeight;
using pictures::pipelayout::slotsPerGroup;
using pictures::pipelayout::spacerRule;
using pictures::pipelayout::titleRule;

const QColor pipeBackground(252, 252, 251);
const QColor sheetGrid(214, 214, 214);
const QColor cellGrid(160, 160, 160);
const QColor titleOrange(226, 107, 10);

// Cell fills per column (DN, D_o, t, D_i); the header row is a shade deeper than its column.
const QColor slotFill[4] = {{255, 250, 200}, {255, 219, 219}, {219, 244, 213}, {214, 231, 250}};
const QColor headerFill[4] = {{255, 238, 150}, {250, 192, 192}, {188, 230, 178}, {184, 211, 243}};

// A length of the table, held in hundredths of a millimetre, in inches to three decimals, as the
// pipe list under the picture names it too: 2134 -> "0.840".
QString inches(int hundredths) { return QString::fromStdString(thermal::formatInches(hundredths)); }

// The same rows at the same places in either system, so that the pipe-size window finds them by
// one layout; US customary names each row by its nominal pipe size in place of its DN.
QImage drawPipeTable(thermal::UnitSystem units)
{
    const bool us = units == thermal::UnitSystem::US;
    QImage image(pipeWidth, pipeHeight, QImage::Format_RGB32);
    image.fill(pipeBackground);
    QPainter p(&image);

    // The sheet's own grid first, across the whole picture, one pixel wide on whole pixels.
    QList<int> columnRules;
    for (const auto& rules : groupRules)
        columnRules.append(QList<int>(std::begin(rules), std::end(rules)));
    QList<int> rowRules = {titleRule, spacerRule, legendRule, headerRule};
    for (int slot = 0; slot < slotsPerGroup; ++slot)
        rowRules.append(slotBottomRule(slot));
    for (int x : columnRules)
        p.fillRect(x, 0, 1, pipeHeight, sheetGrid);
    for (int y : rowRules)
        p.fillRect(0, y, pipeWidth, 1, sheetGrid);

    // Text in the title band and legend row runs over several sheet columns; as in a
    // spreadsheet, the column lines it crosses are hidden behind it.
    const auto overflowText = [&p](const Runs& runs, int bandTop, int bandBottom, int baseline) {
        const qreal w = runsWidth(runs);
        const int left = int(std::floor((pipeWidth - w) / 2));
        p.fillRect(QRect(left - 2, bandTop, int(w) + 6, bandBottom - bandTop), pipeBackground);
        drawRuns(p, runs, left, baseline);
    };

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QString serif = QStringLiteral("Nimbus Roman");

    // The heading sits in the lower part of the band: the window shows the picture from row 13.
    p.setPen(titleOrange);
    overflowText({{QStringLiteral("Standard Pipe Sizes"), makeFont(serif, 18, true, false)}}, 0,
                 titleRule, 26);

    const QFont legend = makeFont(serif, 13, true, false);
    const QFont legendSymbol = makeFont(serif, 13, true, true);
    const QFont legendIndex = makeFont(serif, 10, true, false);
    p.setPen(Qt::black);
    overflowText({{us ? QStringLiteral("NPS") : QStringLiteral("DN"), legendSymbol},
                  {us ? QStringLiteral(": Nominal pipe size, ") : QStringLiteral(": Nominal bore, "), legend},
                  {QStringLiteral("D"), legendSymbol},
                  {QStringLiteral("o"), legendIndex, 2, 1},
                  {QStringLiteral(": Outside dia, "), legend},
                  {QStringLiteral("D"), legendSymbol},
                  {QStringLiteral("i"), legendIndex, 2, 1},
                  {QStringLiteral(": Inside dia, "), legend},
                  {QStringLiteral("t"), legendSymbol},
                  {us ? QStringLiteral(" : Pipe thickness (All dimensions are in inches)")
                      : QStringLiteral(" : Pipe thickness (All dimensions are in mm)"),
                   legend}},
                 spacerRule + 1, legendRule, 54);

    const QFont head = makeFont(serif, 15, true, true);
    const QFont headIndex = makeFont(serif, 11, true, true);
    const Runs headers[4] = {
        {{us ? QStringLiteral("NPS") : QStringLiteral("DN"), head}},
        subscripted(QStringLiteral("D"), head, QStringLiteral("o"), headIndex, 3, 1),
        {{QStringLiteral("t"), head}},
        subscripted(QStringLiteral("D"), head, QStringLiteral("i"), headIndex, 3, 1),
    };
    const QFont number = makeFont(QStringLiteral("Nimbus Sans"), 14, false, false);

    const std::vector<thermal::PipeRow>& rows = thermal::picturedRows();
    for (int g = 0; g < groupCount; ++g) {
        const int* rules = groupRules[g];
        for (int c = 0; c < 4; ++c) {
            const int left = rules[c] + 1;
            const int width = rules[c + 1] - left;
            const QRect headerCell(left, legendRule + 1, width, headerRule - legendRule - 1);
            p.fillRect(headerCell, headerFill[c]);
            p.setPen(Qt::black);
            drawCentred(p, headers[c], headerCell);
            for (int slot = 0; slot < slotsPerGroup; ++slot) {
                const QRect cell(left, slotBottomRule(slot) - slotHeight + 1, width, slotHeight - 1);
                p.fillRect(cell, slotFill[c]);
                const int index = groupStart[g] + slot;
                if (index >= groupStart[g + 1])
                    continue;
                const thermal::PipeRow& row = rows[size_t(index)];
                const int values[4] = {row.dn * 100, row.doHundredths, row.tHundredths,
                                       row.diHundredths()};
                QString text;
                if (!us)
                    text = QString::fromStdString(thermal::formatHundredths(values[c]));
                else if (c == 0)
                    text = QString::fromUtf8(row.nps);
                else
                    text = inches(values[c]);
                drawCentred(p, {{text, number}}, cell);
            }
        }
        // The group's cell borders, a shade darker than the sheet grid.
        const int top = legendRule;
        const int bottom = slotBottomRule(slotsPerGroup - 1);
        for (int c = 0; c < 5; ++c)
            p.fillRect(rules[c], top, 1, bottom - top + 1, cellGrid);
        p.fillRect(rules[0], top, rules[4] - rules[0] + 1, 1, cellGrid);
        for (int slot = -1; slot < slotsPerGroup; ++slot)
            p.fillRect(rules[0], slotBottomRule(slot), rules[4] - rules[0] + 1, 1, cellGrid);
    }
    return image;
}

// ---- Fouling factors ---------------------------------------------------------------------

constexpr int foulingWidth = 517;
constexpr int foulingHeight = 253;
constexpr int frameLeft = 5;
constexpr int frameTop = 4;
constexpr int frameRight = 510;
constexpr int frameBottom = 247;
constexpr int columnRule = 371;
constexpr int headerBottom = frameTop + 29;
constexpr int bodyRows = 8;

struct Fouling {
    const char* fluid;
    const char* fluidUs; // the same, its temperature in °F (50 °C = 122 °F)
    const char* factor;  // R_f, m²K/W
};

const Fouling foulingRows[bodyRows] = {
    {"Seawater/ Treated boiler feed-water (below 50 \u00B0C)",
     "Seawater/ Treated boiler feed-water (below 122 \u00B0F)", "0.0001"},
    {"Seawater/ Treated boiler feed-water (above 50 \u00B0C)",
     "Seawater/ Treated boiler feed-water (above 122 \u00B0F)", "0.0002"},
    {"Fuel Oil", "Fuel Oil", "0.0009"},
    {"Steam (non-oil bearing)", "Steam (non-oil bearing)", "0.0001"},
    {"Refrigerant liquids", "Refrigerant liquids", "0.0002"},
    {"Quenching Oil", "Quenching Oil", "0.0007"},
    {"Alcohol Vapors", "Alcohol Vapors", "0.00009"},
    {"Industrial air", "Industrial air", "0.0004"},
};

// A factor of the table in h·ft²·°F/Btu, by the program's own exact factor (1 h·ft²·°F/Btu =
// 0.3048² m² / 1.8 K / (1055.05585262 J / 3600 s) = 0.17611018368230 m²K/W), to three
// significant digits: 0.0001 m²K/W -> "0.000568".
QString inUsUnits(const char* siFactor)
{
    const double factor = thermal::unitsOf(thermal::Quantity::Fouling).factor;
    char text[24];
    std::snprintf(text, sizeof text, "%.3g", std::strtod(siFactor, nullptr) / factor);
    return QString::fromLatin1(text);
}

// Row rules share the body's height out evenly, about 27 pixels a row.
int foulingRowRule(int row) // row 0 is the header's bottom rule, row 8 the frame's
{
    return headerBottom + int(std::lround(row * double(frameBottom - headerBottom) / bodyRows));
}

QImage drawFoulingTable(thermal::UnitSystem units)
{
    const bool us = units == thermal::UnitSystem::US;
    QImage image(foulingWidth, foulingHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);

    p.fillRect(frameLeft, frameTop, 1, frameBottom - frameTop + 1, Qt::black);
    p.fillRect(columnRule, frameTop, 1, frameBottom - frameTop + 1, Qt::black);
    p.fillRect(frameRight, frameTop, 1, frameBottom - frameTop + 1, Qt::black);
    p.fillRect(frameLeft, frameTop, frameRight - frameLeft + 1, 1, Qt::black);
    for (int row = 0; row <= bodyRows; ++row)
        p.fillRect(frameLeft, foulingRowRule(row), frameRight - frameLeft + 1, 1, Qt::black);

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);

    const QString serif = QStringLiteral("Nimbus Roman");
    const QFont head = makeFont(serif, 17, true, false);
    const QFont headSymbol = makeFont(serif, 17, true, true);
    const QFont headIndex = makeFont(serif, 12, true, true);
    const auto cell = [](int left, int right, int top, int bottom) {
        return QRectF(left + 1, top + 1, right - left - 1, bottom - top - 1);
    };
    drawCentred(p, {{QStringLiteral("Fluid"), head}},
                cell(frameLeft, columnRule, frameTop, headerBottom));
    const Runs siHeader = {{QStringLiteral("R"), headSymbol},
                           {QStringLiteral("f"), headIndex, 3, 1.5},
                           {QStringLiteral(" (m"), headSymbol},
                           {QStringLiteral("2"), headIndex, -6, 0.5},
                           {QStringLiteral("K/W)"), headSymbol, 0, 0.5}};
    // The longer US unit in a smaller face, to keep the column's width.
    const QFont usUnit = makeFont(serif, 14, true, true);
    const QFont usIndex = makeFont(serif, 10, true, true);
    const Runs usHeader = {{QStringLiteral("R"), headSymbol},
                           {QStringLiteral("f"), headIndex, 3, 1.5},
                           {QStringLiteral(" (h\u00B7ft"), usUnit},
                           {QStringLiteral("2"), usIndex, -5, 0.5},
                           {QStringLiteral("\u00B7\u00B0F/Btu)"), usUnit, 0, 0.5}};
    drawCentred(p, us ? usHeader : siHeader, cell(columnRule, frameRight, frameTop, headerBottom));

    // Sized so that the longest fluid name fits its column with a few pixels to spare.
    const QFont body = makeFont(serif, 16, false, false);
    for (int row = 0; row < bodyRows; ++row) {
        const int top = foulingRowRule(row);
        const int bottom = foulingRowRule(row + 1);
        const Fouling& f = foulingRows[row];
        drawCentred(p, {{QString::fromUtf8(us ? f.fluidUs : f.fluid), body}},
                    cell(frameLeft, columnRule, top, bottom));
        drawCentred(p, {{us ? inUsUnits(f.factor) : QString::fromUtf8(f.factor), body}},
                    cell(columnRule, frameRight, top, bottom));
    }
    return image;
}

} // namespace

QImage drawPipeSizes() { return drawPipeTable(thermal::UnitSystem::SI); }
QImage drawPipeSizesUs() { return drawPipeTable(thermal::UnitSystem::US); }
QImage drawFoulingFactors() { return drawFoulingTable(thermal::UnitSystem::SI); }
QImage drawFoulingFactorsUs() { return drawFoulingTable(thermal::UnitSystem::US); }

} // namespace maker
