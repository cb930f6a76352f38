#include "sheet/sheet.h"

#include "cases/save.h"
#include "form/style.h"
#include "pictures/stored.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtCharts/QChart>

#include <algorithm>
#include <memory>
#include <numeric>

namespace sheet {
namespace {

// The window's colours, darkened where they would print too pale.
const QColor ink(0, 0, 0);
const QColor headingColour(0, 0, 0x99);
const QColor captionColour(0x80, 0, 0); // the form's maroon
const QColor failureColour(0xc0, 0, 0); // the red line's
const QColor valueColour(0, 0, 0xcc);   // Ui and Uo, blue as in the window
const QColor noteColour(0xa0, 0x50, 0x00);
const QColor ruleColour(0xb0, 0xb0, 0xb0);
const QColor footerColour(0x55, 0x55, 0x55);

constexpr double marginMm = 16;

struct Style {
    QFont font;
    QColor colour = ink;
};

QFont times(double points, bool bold = false, bool italic = false) {
    QFont font = form::timesFont(10, bold, italic);
    font.setPointSizeF(points);
    return font;
}

// Lays `text` out in lines of `width`, breaking between words where it can and anywhere within
// a word too long for a line (a typed value of many digits), so that nothing is ever cut off.
qreal layOut(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

QString lines(QString text) {
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

qreal textHeight(QPaintDevice* device, const Style& style, const QString& text, qreal width) {
    QTextLayout layout(lines(text), style.font, device);
    return std::max(layOut(layout, width), QFontMetricsF(style.font, device).height());
}

// The width `text` takes on one line (its longest line where it has several).
qreal naturalWidth(QPaintDevice* device, const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font, device);
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return std::ceil(widest) + 1;
}

void drawText(QPainter& painter, const QRectF& box, const Style& style, const QString& text) {
    QTextLayout layout(lines(text), style.font, painter.device());
    layOut(layout, box.width());
    painter.setPen(style.colour);
    layout.draw(&painter, box.topLeft());
}

using Draw = std::function<void(QPainter&)>;

// The pages as they are laid out before any is painted: the footer needs their number.
class Flow {
  public:
    Flow(QPaintDevice* device, QSizeF body) : device_(device), body_(body) {}

    QPaintDevice* device() const { return device_; }
    qreal width() const { return body_.width(); }
    qreal bottom() const { return body_.height(); }
    qreal y = 0;

    qreal mm(double millimetres) const { return millimetres * device_->logicalDpiY() / 25.4; }
    qreal pt(double points) const { return points * device_->logicalDpiY() / 72.0; }

    void newPage() {
        pages.emplace_back();
        y = 0;
    }
    // Begins a new page unless `height` fits below what is there, or the page is still empty.
    void ensure(qreal height) {
        if (y > 0 && y + height > bottom()) newPage();
    }
    // Space between blocks, which a new page does not begin with.
    void gap(qreal height) {
        if (y > 0) y = std::min(y + height, bottom());
    }
    void put(Draw draw) { pages.back().push_back(std::move(draw)); }
    int pageIndex() const { return static_cast<int>(pages.size()) - 1; }

    std::vector<std::vector<Draw>> pages{1};

  private:
    QPaintDevice* device_;
    QSizeF body_;
};

void paragraph(Flow& flow, const Style& style, const QString& text, qreal indent = 0) {
    const qreal width = flow.width() - indent;
    const qreal height = textHeight(flow.device(), style, text, width);
    flow.ensure(height);
    const QRectF box(indent, flow.y, width, height);
    flow.put([=](QPainter& p) { drawText(p, box, style, text); });
    flow.y += height;
}

// The widths of the columns of a table `width` wide: each its natural width when all fit,
// otherwise the narrow ones keep theirs and the wide ones share the rest, and wrap.
std::vector<qreal> fitColumns(std::vector<qreal> natural, qreal width, qreal gap) {
    const auto n = static_cast<qreal>(natural.size());
    const qreal room = width - gap * (n - 1);
    const qreal total = std::accumulate(natural.begin(), natural.end(), qreal(0));
    if (total <= room) {
        natural.back() += room - total; // the last column takes what is left
        return natural;
    }
    const qreal fair = room / n;
    qreal narrow = 0, wide = 0;
    for (const qreal w : natural)
        (w <= fair ? narrow : wide) += w;
    for (qreal& w : natural)
        if (w > fair) w = (room - narrow) * w / wide;
    return natural;
}

// A row of cells laid out in fixed columns: its height and how to draw it at a place.
struct Row {
    qreal height = 0;
    std::function<void(QPainter&, QPointF)> draw;
    // The row that names this one's columns: a column of the page that starts here starts with
    // it again. A row that names columns itself stays with the row after it.
    std::shared_ptr<const Row> heads;
    bool keepWithNext = false;
};

struct Cell {
    QString text;
    Style style;
    bool span = false; // runs across every column
};

Row cellRow(Flow& flow, const std::vector<Cell>& cells, const std::vector<qreal>& widths, qreal gap,
            qreal padding, bool ruleBelow) {
    Row row;
    std::vector<QRectF> boxes;
    qreal x = 0;
    const qreal total =
        std::accumulate(widths.begin(), widths.end(), qreal(0)) + gap * (widths.size() - 1);
    for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
        const qreal w = cells[c].span ? total : widths[c];
        const qreal h = cells[c].text.isEmpty()
                            ? 0
                            : textHeight(flow.device(), cells[c].style, cells[c].text, w);
        boxes.emplace_back(x, padding, w, h);
        row.height = std::max(row.height, h);
        x += widths[c] + gap;
    }
    row.height += 2 * padding;
    const qreal height = row.height;
    const qreal rule = flow.pt(0.5);
    row.draw = [=](QPainter& p, QPointF at) {
        for (std::size_t c = 0; c < boxes.size(); ++c)
            if (!cells[c].text.isEmpty())
                drawText(p, boxes[c].translated(at), cells[c].style, cells[c].text);
        if (ruleBelow) {
            p.setPen(QPen(ruleColour, rule));
            p.drawLine(QPointF(at.x(), at.y() + height), QPointF(at.x() + total, at.y() + height));
        }
    };
    return row;
}

// Places rows one under the other across the body, a new page where the next does not fit;
// `header` is repeated at the top of every page the rows continue on.
void stack(Flow& flow, const std::vector<Row>& rows, const std::optional<Row>& header,
           qreal x = 0) {
    bool first = true;
    for (const Row& row : rows) {
        const qreal headerHeight = header ? header->height : 0;
        if (first) {
            flow.ensure(headerHeight + row.height);
        } else {
            const int page = flow.pageIndex();
            flow.ensure(row.height);
            first = flow.pageIndex() != page;
        }
        if (first && header) {
            const QPointF at(x, flow.y);
            flow.put([header, at](QPainter& p) { header->draw(p, at); });
            flow.y += headerHeight;
        }
        first = false;
        const QPointF at(x, flow.y);
        flow.put([draw = row.draw, at](QPainter& p) { draw(p, at); });
        flow.y += row.height;
    }
}

// Places rows in `count` columns side by side, as a newspaper does: down the first column, then
// the next, then on to a new page. Where all that is left fits on the page, the columns are
// balanced.
void flowColumns(Flow& flow, const std::vector<Row>& rows, int count, qreal columnWidth,
                 qreal gap) {
    std::size_t next = 0;
    while (next < rows.size()) {
        const qreal room = flow.bottom() - flow.y;
        qreal left = 0;
        qreal tallest = 0;
        for (std::size_t i = next; i < rows.size(); ++i) {
            left += rows[i].height;
            tallest = std::max(tallest, rows[i].height);
        }
        // Packs greedily into columns `height` high; returns the first row that did not fit.
        const auto pack = [&](qreal height, bool place) {
            std::size_t i = next;
            qreal used = 0;
            for (int c = 0; c < count && i < rows.size(); ++c) {
                qreal y = 0;
                const auto putRow = [&](const Row& row) {
                    if (place) {
                        const QPointF at(c * (columnWidth + gap), flow.y + y);
                        flow.put([draw = row.draw, at](QPainter& p) { draw(p, at); });
                    }
                    y += row.height;
                };
                if (rows[i].heads) putRow(*rows[i].heads);
                // Each column takes at least one row, however tall.
                for (const std::size_t first = i;
                     i < rows.size() && (i == first || y + rows[i].height <= height); ++i) {
                    // A heading of columns is not left alone at the foot of a column.
                    if (i > first && rows[i].keepWithNext && i + 1 < rows.size() &&
                        y + rows[i].height + rows[i + 1].height > height)
                        break;
                    putRow(rows[i]);
                }
                used = std::max(used, y);
            }
            return std::pair{i, used};
        };
        qreal height = room;
        if (left <= count * room) {
            // The lowest columns that still take every row.
            height = std::max(left / count, tallest);
            while (height < room && pack(height, false).first < rows.size())
                height += tallest / 4;
            height = std::min(height, room);
        }
        if (height < tallest && flow.y > 0) {
            flow.newPage();
            continue;
        }
        const auto [end, used] = pack(height, true);
        next = end;
        flow.y += used;
        if (next < rows.size()) flow.newPage();
    }
}

// The widest word of `text`: what a column must give its heading so that it only wraps
// between words.
qreal widestWord(QPaintDevice* device, const QFont& font, const QString& text) {
    qreal widest = 0;
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, naturalWidth(device, font, w));
    return widest;
}

// A table of `t` across the body, its header repeated on every page it continues on. The
// values keep a line each while the body has room, the headings wrapping between words first.
void table(Flow& flow, const Table& t, const Style& body, const Style& head) {
    const qreal gap = flow.mm(4);
    const qreal padding = flow.mm(0.35);
    const auto n = static_cast<std::size_t>(t.header.size());
    std::vector<qreal> values(n, 0), headings(n, 0);
    for (const QStringList& row : t.rows)
        for (std::size_t c = 0; c < n && c < std::size_t(row.size()); ++c)
            values[c] = std::max(values[c], naturalWidth(flow.device(), body.font, row[int(c)]));
    std::vector<qreal> natural(n);
    for (std::size_t c = 0; c < n; ++c) {
        headings[c] = naturalWidth(flow.device(), head.font, t.header[int(c)]);
        natural[c] = std::max(values[c], widestWord(flow.device(), head.font, t.header[int(c)]));
    }
    std::vector<qreal> widths = fitColumns(natural, flow.width(), gap);
    // Room left over goes first to the headings that would wrap.
    qreal slack = flow.width() - gap * qreal(n - 1) -
                  std::accumulate(natural.begin(), natural.end(), qreal(0));
    if (slack > 0) {
        widths = natural;
        for (std::size_t c = 0; c < n; ++c) {
            const qreal more = std::clamp(headings[c] - widths[c], qreal(0), slack);
            widths[c] += more;
            slack -= more;
        }
        widths.back() += slack;
    }
    const auto cells = [&](const QStringList& texts, const Style& style) {
        std::vector<Cell> out;
        for (std::size_t c = 0; c < n; ++c)
            out.push_back({int(c) < texts.size() ? texts[int(c)] : QString(), style});
        return out;
    };
    std::vector<Row> rows;
    for (const QStringList& row : t.rows)
        rows.push_back(cellRow(flow, cells(row, body), widths, gap, padding, false));
    if (!t.title.isEmpty()) paragraph(flow, head, t.title);
    stack(flow, rows, cellRow(flow, cells(t.header, head), widths, gap, padding, true));
}

// The inputs: caption and text a line.
std::vector<Row> entryRows(Flow& flow, const std::vector<Entry>& entries, qreal width,
                           const Style& caption, const Style& value) {
    const qreal gap = flow.mm(2);
    qreal captionWidth = 0, textWidth = 0;
    for (const Entry& e : entries) {
        captionWidth = std::max(captionWidth, naturalWidth(flow.device(), caption.font, e.caption));
        textWidth = std::max(textWidth, naturalWidth(flow.device(), value.font, e.text));
    }
    const std::vector<qreal> widths = fitColumns({captionWidth, textWidth}, width, gap);
    std::vector<Row> rows;
    for (const Entry& e : entries)
        rows.push_back(cellRow(flow, {{e.caption, caption}, {e.text, value}}, widths, gap,
                               flow.mm(0.25), false));
    return rows;
}

// Two lists of inputs side by side when both fit on the page; otherwise one after the other.
void entries(Flow& flow, const std::vector<Entry>& left, const std::vector<Entry>& right) {
    const Style caption{times(10), captionColour};
    const Style value{times(10), ink};
    const qreal gap = flow.mm(8);
    const qreal half = (flow.width() - gap) / 2;
    const qreal columnWidth = right.empty() ? flow.width() : half;
    const std::vector<Row> a = entryRows(flow, left, columnWidth, caption, value);
    const std::vector<Row> b = entryRows(flow, right, half, caption, value);
    const auto sum = [](const std::vector<Row>& rows) {
        return std::accumulate(rows.begin(), rows.end(), qreal(0),
                               [](qreal s, const Row& r) { return s + r.height; });
    };
    const qreal height = std::max(sum(a), sum(b));
    if (right.empty() || height > flow.bottom()) {
        stack(flow, a, std::nullopt);
        stack(flow, b, std::nullopt);
        return;
    }
    flow.ensure(height);
    const qreal top = flow.y;
    stack(flow, a, std::nullopt);
    flow.y = top;
    stack(flow, b, std::nullopt, half + gap);
    flow.y = top + height;
}

// The details as the panel shows them, in two columns.
void details(Flow& flow, const std::vector<form::DetailRow>& detailRows) {
    const Style plain{times(9), captionColour};
    const Style title{times(10, true), captionColour};
    const Style heading{times(9, false, true), captionColour};
    const qreal gap = flow.mm(8);
    const qreal cellGap = flow.mm(2.5);
    const qreal columnWidth = (flow.width() - gap) / 2;
    std::vector<qreal> natural(3, 0);
    for (const form::DetailRow& r : detailRows)
        if (r.kind == form::DetailRow::Plain)
            for (int c = 0; c < 3; ++c)
                natural[c] =
                    std::max(natural[c], naturalWidth(flow.device(), plain.font, r.cells[c]));
    const std::vector<qreal> widths = fitColumns(natural, columnWidth, cellGap);
    std::vector<Row> rows;
    std::shared_ptr<const Row> heads; // of the plain rows under it
    for (const form::DetailRow& r : detailRows) {
        std::vector<Cell> cells;
        if (r.kind == form::DetailRow::Plain)
            for (int c = 0; c < 3; ++c)
                cells.push_back({r.cells[c], r.heads ? heading : plain});
        else
            cells.push_back({r.cells[0], r.kind == form::DetailRow::Title ? title : heading, true});
        Row row = cellRow(flow, cells, widths, cellGap, flow.mm(0.2), false);
        if (r.kind != form::DetailRow::Plain) heads.reset();
        if (r.heads) {
            row.keepWithNext = true;
            heads = std::make_shared<const Row>(row);
        } else {
            row.heads = heads;
        }
        rows.push_back(row);
    }
    flowColumns(flow, rows, 2, columnWidth, gap);
}

// The schematic and the formulas side by side at one scale, never larger than on the screen
// and low enough to leave page 1 room for the details.
void pictureRow(Flow& flow, const std::vector<pictures::Picture>& shown,
                std::vector<std::pair<int, QRectF>>& boxes) {
    if (shown.empty()) return;
    std::vector<QImage> images;
    qreal pixels = 0;
    int tallest = 0;
    for (const pictures::Picture picture : shown) {
        images.push_back(pictures::decode(pictures::storedText(picture)));
        pixels += images.back().width();
        tallest = std::max(tallest, images.back().height());
    }
    const qreal gap = flow.mm(8);
    const qreal screen = flow.device()->logicalDpiX() / 96.0; // a screen pixel on this device
    const qreal scale = std::min(
        {screen, (flow.width() - gap * (shown.size() - 1)) / pixels, flow.mm(50) / tallest});
    flow.ensure(tallest * scale);
    qreal x = 0;
    for (const QImage& image : images) {
        const QRectF box(x, flow.y, image.width() * scale, image.height() * scale);
        const qreal line = flow.pt(0.5);
        flow.put([=](QPainter& p) {
            p.drawImage(box, image);
            p.setPen(QPen(ruleColour, line));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
        });
        boxes.emplace_back(flow.pageIndex(), box);
        x += box.width() + gap;
    }
    flow.y += tallest * scale;
}

void results(Flow& flow, const Sheet& s) {
    if (!s.shown || s.shown->failed) {
        paragraph(flow, {times(12, true), failureColour}, s.status);
        return;
    }
    const Style caption{times(13, true, true), failureColour};
    const Style value{times(13), valueColour};
    const QString unit =
        QString::fromUtf8(thermal::unitText(thermal::Quantity::HeatTransferCoefficient, s.units).data());
    std::vector<Row> rows;
    qreal captionWidth = 0;
    for (int i = 0; i < 4; i += 2)
        captionWidth = std::max(
            captionWidth, naturalWidth(flow.device(), caption.font, s.shown->results[i].text));
    const qreal gap = flow.mm(2);
    const std::vector<qreal> widths{captionWidth, flow.width() - captionWidth - gap};
    for (int i = 0; i < 4; i += 2) {
        // Where the captions do not name the unit, the value is given it here.
        const QString& captionText = s.shown->results[i].text;
        QString text = s.shown->results[i + 1].text;
        if (!s.shown->unitInCaptions) text += QLatin1Char(' ') + unit;
        rows.push_back(cellRow(flow, {{captionText, caption}, {text, value}}, widths, gap,
                               flow.mm(0.3), false));
    }
    stack(flow, rows, std::nullopt);
}

void pageOne(Flow& flow, const Sheet& s, std::vector<std::pair<int, QRectF>>& boxes) {
    const Style body{times(11), ink};
    paragraph(flow, {times(18, true), headingColour},
              QStringLiteral("Double Pipe U — calculation sheet"));
    flow.gap(flow.mm(1));
    QString made = QStringLiteral("Version %1 · %2")
                       .arg(s.version, s.made.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    if (!s.caseName.isEmpty()) made += QStringLiteral(" · Case: ") + s.caseName;
    paragraph(flow, body, made);
    flow.gap(flow.mm(3));
    // A refined model reads each stream's own fluid, listed with the streams below.
    if (s.model.isEmpty())
        paragraph(flow, body, QStringLiteral("Fluid: ") + s.fluid);
    else
        paragraph(flow, body, QStringLiteral("Model: ") + s.model);
    if (!s.material.isEmpty())
        paragraph(flow, body, QStringLiteral("Tube material: ") + s.material);
    paragraph(flow, body, QStringLiteral("Configuration: ") + s.configuration);
    flow.gap(flow.mm(3));
    const Style inputsHeading{times(13, true, true), failureColour};
    paragraph(flow, inputsHeading, QStringLiteral("Inputs:"));
    flow.gap(flow.mm(1));
    entries(flow, s.firstStage, s.form);
    if (!s.innerStream.empty() || !s.annulusStream.empty()) {
        flow.gap(flow.mm(2));
        paragraph(flow, inputsHeading, QStringLiteral("Streams:"));
        flow.gap(flow.mm(1));
        entries(flow, s.innerStream, s.annulusStream);
    }
    flow.gap(flow.mm(4));
    std::vector<pictures::Picture> shown;
    if (s.configurationNumber >= 1 && s.configurationNumber <= 4)
        shown.push_back(thermal::hasWall(s.configurationNumber) ? pictures::Picture::ThickSchematic
                                                                : pictures::Picture::ThinSchematic);
    if (s.shown && !s.shown->failed) shown.push_back(s.shown->formula);
    pictureRow(flow, shown, boxes);
    flow.gap(flow.mm(4));
    results(flow, s);
    if (s.shown && !s.shown->failed) {
        flow.gap(flow.mm(2));
        for (const QString& note : s.shown->notes)
            paragraph(flow, {times(10, false, true), noteColour}, note);
        flow.gap(flow.mm(3));
        details(flow, s.shown->details);
    }
}

void part(Flow& flow, const Part& p) {
    flow.newPage();
    paragraph(flow, {times(16, true), headingColour}, p.heading);
    flow.gap(flow.mm(2));
    if (!p.inputs.empty()) {
        entries(flow, p.inputs, {});
        flow.gap(flow.mm(3));
    }
    if (!p.message.isEmpty()) {
        paragraph(flow, {times(11, true), failureColour}, p.message);
        flow.gap(flow.mm(3));
    }
    if (!p.note.isEmpty()) {
        paragraph(flow, {times(10.5, false, true), ink}, p.note);
        flow.gap(flow.mm(3));
    }
    const Style title{times(11, true), ink};
    for (const Chart& chart : p.charts) {
        const qreal height = flow.width() * chart.aspect;
        const qreal titleHeight =
            chart.title.isEmpty() ? 0 : textHeight(flow.device(), title, chart.title, flow.width());
        flow.ensure(titleHeight + height);
        if (!chart.title.isEmpty()) paragraph(flow, title, chart.title);
        const QRectF box(0, flow.y, flow.width(), height);
        flow.put([draw = chart.draw, box](QPainter& painter) {
            painter.save();
            draw(painter, box);
            painter.restore();
        });
        flow.y += height;
        flow.gap(flow.mm(4));
    }
    for (const Table& t : p.tables) {
        table(flow, t, {times(t.points), ink}, {times(t.points, true), ink});
        flow.gap(flow.mm(4));
    }
}

} // namespace

void drawChart(QPainter& painter, const QRectF& box, QChart& chart) {
    // The scene's items paint themselves on the page's painter: lines, text and axes stay
    // vectors at any zoom.
    const QRectF source = chart.sceneBoundingRect();
    if (QGraphicsScene* scene = chart.scene(); scene && !source.isEmpty())
        scene->render(&painter, box, source, Qt::KeepAspectRatio);
}

QString noPressYet() {
    return QStringLiteral("Not calculated yet: these are the inputs as typed, before any press of "
                          "“Calculate Properties”.");
}

void prepare(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                     QPageLayout::Millimeter));
}

Painted paint(QPagedPaintDevice& device, const Sheet& s) {
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiY());
    const qreal dpi = device.logicalDpiY();
    const Style footer{times(8.5), footerColour};
    const qreal footerHeight = QFontMetricsF(footer.font, &device).height() + 4 * dpi / 25.4;
    Flow flow(&device, QSizeF(paintRect.width(), paintRect.height() - footerHeight));

    std::vector<std::pair<int, QRectF>> boxes;
    pageOne(flow, s, boxes);
    for (const Part& p : s.parts)
        part(flow, p);

    Painted painted;
    painted.pages = static_cast<int>(flow.pages.size());
    const QPointF origin = device.pageLayout().paintRect(QPageLayout::Point).topLeft();
    for (const auto& [page, box] : boxes)
        if (page == 0)
            painted.pictures.push_back(
                QRectF(box.topLeft() * 72 / dpi + origin, box.size() * 72 / dpi));

    QPainter painter(&device);
    // The pictures are drawn pixel for pixel, without smoothing: the formulas' lines stay crisp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Flate rather than JPEG: the pictures are line drawings and text, which JPEG blurs.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (int i = 0; i < painted.pages; ++i) {
        if (i > 0) device.newPage();
        for (const Draw& draw : flow.pages[i])
            draw(painter);
        const qreal top = paintRect.height() - QFontMetricsF(footer.font, &device).height();
        painter.setPen(QPen(ruleColour, dpi / 144));
        painter.drawLine(QPointF(0, top - dpi / 25.4 * 1.5),
                         QPointF(paintRect.width(), top - dpi / 25.4 * 1.5));
        painter.setFont(footer.font);
        painter.setPen(footer.colour);
        const QRectF line(0, top, paintRect.width(), paintRect.height() - top);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Double Pipe U"));
        painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("page %1 of %2").arg(i + 1).arg(painted.pages));
    }
    return painted;
}

QByteArray pdf(const Sheet& s, Painted* painted) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        prepare(writer);
        writer.setResolution(600);
        writer.setTitle(
            s.caseName.isEmpty()
                ? QStringLiteral("Double Pipe U — calculation sheet")
                : QStringLiteral("%1 — Double Pipe U calculation sheet").arg(s.caseName));
        writer.setCreator(QStringLiteral("Double Pipe U %1").arg(s.version));
        const Painted done = paint(writer, s);
        if (painted) *painted = done;
    } // the writer finishes the document as it goes
    return withAuthor(bytes, QStringLiteral("Double Pipe U"));
}

std::optional<QString> savePdf(const Sheet& s, const QString& path, const QStringList& caseFiles) {
    // Refused before the pages are made, which takes a while.
    QString why = cases::refusedTarget(path, caseFiles);
    if (why.isEmpty()) why = cases::saveWhole(path, pdf(s), caseFiles);
    if (why.isEmpty()) return std::nullopt;
    return why;
}

QByteArray withAuthor(const QByteArray& document, const QString& author) {
    // Qt writes the document information first, as object 1, with its title, creator, producer
    // and creation date, but has no author; the entry goes in after the creator, and every
    // offset in the cross-reference table behind it moves by its length.
    const QByteArray creator("\n/Creator ");
    const qsizetype info = document.indexOf("1 0 obj\n<<\n");
    const qsizetype creatorAt = document.indexOf(creator, info);
    const qsizetype end = document.indexOf('\n', creatorAt + creator.size());
    const qsizetype xref = document.lastIndexOf("\nxref\n");
    const qsizetype startxref = document.lastIndexOf("\nstartxref\n");
    if (info < 0 || creatorAt < 0 || end < 0 || xref < end || startxref < xref) return document;

    // A text string in UTF-16 with its byte-order mark, as Qt writes the others.
    QByteArray entry("\n/Author (\xfe\xff");
    for (const QChar c : author) {
        for (const char byte : {char(c.unicode() >> 8), char(c.unicode() & 0xff)}) {
            if (byte == '(' || byte == ')' || byte == '\\') entry += '\\';
            entry += byte;
        }
    }
    entry += ')';
    const qsizetype shift = entry.size();

    QByteArray out = document.left(end) + entry;
    // The objects up to the cross-reference table, moved as a block.
    out += document.mid(end, xref + 1 - end);
    const QByteArray table = document.mid(xref + 1, startxref + 1 - (xref + 1));
    QList<QByteArray> rows = table.split('\n');
    static const QRegularExpression inUse(QStringLiteral("^(\\d{10}) (\\d{5}) n ?$"));
    for (QByteArray& row : rows) {
        const QRegularExpressionMatch m = inUse.match(QString::fromLatin1(row));
        if (!m.hasMatch()) continue;
        const qlonglong offset = m.captured(1).toLongLong();
        if (offset > end)
            row = QByteArray::number(offset + shift).rightJustified(10, '0') + row.mid(10);
    }
    out += rows.join('\n');
    // "startxref", the table's own offset, and the end.
    const qsizetype numberAt = startxref + QByteArray("\nstartxref\n").size();
    const qsizetype numberEnd = document.indexOf('\n', numberAt);
    if (numberEnd < 0) return document;
    const qlonglong tableAt = document.mid(numberAt, numberEnd - numberAt).trimmed().toLongLong();
    out += "startxref\n" + QByteArray::number(tableAt + shift) + document.mid(numberEnd);
    return out;
}

} // namespace sheet
