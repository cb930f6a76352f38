#include "form/detailspanel.h"

#include "form/style.h"

#include <QPainter>

namespace form {
namespace {

constexpr int margin = 2;
constexpr int columnGap = 6;

} // namespace

namespace {

QFont rowFont(QFont font, DetailRow::Kind kind)
{
    font.setBold(kind == DetailRow::Title);
    font.setItalic(kind == DetailRow::Heading);
    return font;
}

// `rows` with each heading wider than `width` broken between words, its lines after the first
// indented.
std::vector<DetailRow> wrapped(const std::vector<DetailRow>& rows, const QFont& font, int width)
{
    if (width <= 0)
        return rows;
    const QFontMetrics metrics(rowFont(font, DetailRow::Heading));
    const QString indent = QStringLiteral("    ");
    std::vector<DetailRow> lines;
    for (const DetailRow& row : rows) {
        if (row.kind != DetailRow::Heading || metrics.horizontalAdvance(row.cells[0]) <= width) {
            lines.push_back(row);
            continue;
        }
        QString line;
        for (const QString& word : row.cells[0].split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines.push_back({{line}, DetailRow::Heading});
                line = indent + word;
            } else {
                line = longer;
            }
        }
        lines.push_back({{line}, DetailRow::Heading});
    }
    return lines;
}

} // namespace

DetailsPanel::DetailsPanel(QWidget* parent, std::vector<DetailRow> rows, int wrapWidth)
    : QWidget(parent), rows_(std::move(rows))
{
    setFont(timesFont(12));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor("maroon"));
    setPalette(colours);
    setAutoFillBackground(true);

    lines_ = wrapped(rows_, font(), wrapWidth);
    // Each column starts after the widest cell of the column before it; titles and headings
    // run across and do not count.
    const QFontMetrics metrics(font());
    int widths[3] = {};
    int widest = 0;
    for (const DetailRow& row : lines_) {
        if (row.kind != DetailRow::Plain) {
            widest = std::max(widest, QFontMetrics(rowFont(font(), row.kind)).horizontalAdvance(row.cells[0]));
            continue;
        }
        for (int c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row.cells[c]));
    }
    columnX_[0] = margin;
    columnX_[1] = columnX_[0] + widths[0] + columnGap;
    columnX_[2] = columnX_[1] + widths[1] + columnGap;
    lineHeight_ = metrics.lineSpacing();
    const int width = std::max(columnX_[2] + widths[2], margin + widest) + margin;
    setFixedSize(width, 2 * margin + lineHeight_ * static_cast<int>(lines_.size()));
    setAccessibleName(QStringLiteral("Calculation details"));
    setAccessibleDescription(text());
}

QString DetailsPanel::text() const
{
    QStringList lines;
    for (const DetailRow& row : rows_) {
        QStringList cells{row.cells[0], row.cells[1], row.cells[2]};
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void DetailsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = QFontMetrics(font()).ascent();
    int y = margin + ascent;
    for (const DetailRow& row : lines_) {
        if (row.kind == DetailRow::Plain) {
            for (int c = 0; c < 3; ++c)
                if (!row.cells[c].isEmpty())
                    painter.drawText(columnX_[c], y, row.cells[c]);
        } else {
            painter.setFont(rowFont(font(), row.kind));
            painter.drawText(columnX_[0], y, row.cells[0]);
            painter.setFont(font());
        }
        y += lineHeight_;
    }
}

} // namespace form
