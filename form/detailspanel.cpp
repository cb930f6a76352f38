#include "form/detailspanel.h"

#include "form/style.h"

#include <QPainter>

namespace form {
namespace {

constexpr int margin = 2;
constexpr int columnGap = 6;

} // namespace

DetailsPanel::DetailsPanel(QWidget* parent, std::vector<DetailRow> rows)
    : QWidget(parent), rows_(std::move(rows))
{
    setFont(timesFont(12));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor("maroon"));
    setPalette(colours);
    setAutoFillBackground(true);

    // Each column starts after the widest cell of the column before it; titles and headings
    // run across and do not count.
    const QFontMetrics metrics(font());
    int widths[3] = {};
    int widest = 0;
    for (const DetailRow& row : rows_) {
        if (row.kind != DetailRow::Plain) {
            QFont f = font();
            f.setBold(row.kind == DetailRow::Title);
            f.setItalic(row.kind == DetailRow::Heading);
            widest = std::max(widest, QFontMetrics(f).horizontalAdvance(row.cells[0]));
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
    setFixedSize(width, 2 * margin + lineHeight_ * static_cast<int>(rows_.size()));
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
    for (const DetailRow& row : rows_) {
        if (row.kind == DetailRow::Plain) {
            for (int c = 0; c < 3; ++c)
                if (!row.cells[c].isEmpty())
                    painter.drawText(columnX_[c], y, row.cells[c]);
        } else {
            QFont f = font();
            f.setBold(row.kind == DetailRow::Title);
            f.setItalic(row.kind == DetailRow::Heading);
            painter.setFont(f);
            painter.drawText(columnX_[0], y, row.cells[0]);
            painter.setFont(font());
        }
        y += lineHeight_;
    }
}

} // namespace form
