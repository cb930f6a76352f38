#include "form/detailspanel.h"

#include "form/style.h"

#include <QHash>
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

// Widths of texts in the fonts of the rows, kept from press to press: the names, units and
// headings come again at every press, and each measure shapes its text anew. At most `kept` texts
// a kind of row, so that values of many presses do not pile up.
class Widths {
public:
    Widths(const QFont& font, DetailRow::Kind kind) : metrics_(rowFont(font, kind)), known_(known(kind))
    {
        const QString key = rowFont(font, kind).key();
        if (known_.font != key || known_.widths.size() > kept) {
            known_.font = key;
            known_.widths.clear();
        }
    }

    int of(const QString& text)
    {
        const auto at = known_.widths.constFind(text);
        if (at != known_.widths.constEnd())
            return *at;
        const int width = metrics_.horizontalAdvance(text);
        known_.widths.insert(text, width);
        return width;
    }

private:
    static constexpr qsizetype kept = 2000;
    struct Known {
        QString font; // QFont::key() of the font the widths are of
        QHash<QString, int> widths;
    };
    static Known& known(DetailRow::Kind kind)
    {
        static Known kinds[3]; // Plain, Title, Heading
        return kinds[kind];
    }

    QFontMetrics metrics_;
    Known& known_;
};

// `rows` with each heading wider than `width` broken between words, its lines after the first
// indented.
std::vector<DetailRow> wrapped(const std::vector<DetailRow>& rows, const QFont& font, int width)
{
    if (width <= 0)
        return rows;
    Widths metrics(font, DetailRow::Heading);
    const QString indent = QStringLiteral("    ");
    std::vector<DetailRow> lines;
    for (const DetailRow& row : rows) {
        if (row.kind != DetailRow::Heading || metrics.of(row.cells[0]) <= width) {
            lines.push_back(row);
            continue;
        }
        QString line;
        for (const QString& word : row.cells[0].split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.of(longer) > width) {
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
    Widths plain(font(), DetailRow::Plain), title(font(), DetailRow::Title), heading(font(), DetailRow::Heading);
    int widths[3] = {};
    int widest = 0;
    for (const DetailRow& row : lines_) {
        if (row.kind != DetailRow::Plain) {
            widest = std::max(widest, (row.kind == DetailRow::Title ? title : heading).of(row.cells[0]));
            continue;
        }
        for (int c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], plain.of(row.cells[c]));
    }
    const QFontMetrics metrics(font());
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
