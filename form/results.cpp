#include "form/results.h"

#include "form/detailspanel.h"
#include "form/style.h"
#include "form/tooltips.h"
#include "pictures/display.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace form {

Results::Results(QWidget* root, std::function<void()> explore, std::function<void()> exchanger)
    : QObject(root), root_(root), explore_(std::move(explore)), exchanger_(std::move(exchanger))
{
}

Results::~Results() { clear(); }

namespace {

// The right-hand column, from the schematic's edge to above the banner, clear of the schematic,
// the formulas and the banner.
const QRect detailsColumn(1200, 6, 1500 - 1200, 620 - 6 - 6);

} // namespace

void Results::clear() { clearBut(nullptr); }

void Results::clearBut(const QWidget* kept)
{
    delete staleLine_.data();
    for (const QPointer<QWidget>& widget : shown_)
        if (widget != kept)
            delete widget.data();
    shown_.clear();
    copyText_.clear();
    details_ = nullptr;
}

QString Results::staleText() { return QStringLiteral("Inputs changed since this result: press Calculate Properties"); }

QString Results::copiedText() const
{
    if (copyText_.isEmpty() || !staleLine_)
        return copyText_;
    return staleText() + QLatin1Char('\n') + copyText_;
}

bool Results::copy() const
{
    if (copyText_.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(copiedText());
    return true;
}

void Results::setStale(bool stale)
{
    if (!details_ || stale == this->stale())
        return;
    int top = detailsColumn.y();
    if (stale) {
        staleLine_ = placeLabel(root_, QStringLiteral("stale_line"), staleText(), timesFont(12, true),
                                QColor(0xc0, 0, 0), detailsColumn.topLeft());
        staleLine_->setWordWrap(true);
        staleLine_->setFixedWidth(detailsColumn.width());
        staleLine_->adjustSize();
        staleLine_->setAccessibleName(staleText());
        top += staleLine_->height() + 2;
    } else {
        delete staleLine_.data();
    }
    // The details move down under the line, and still end above the banner.
    const int height = detailsColumn.bottom() + 1 - top;
    details_->setGeometry(detailsColumn.x(), top, detailsColumn.width(),
                          std::min(height, details_->widget()->height()));
}

void Results::show(const Presentation& shown)
{
    // New values keep the details area of the values before and put only their details in it:
    // an area made anew would draw its scroll bar anew at every press.
    QScrollArea* area = shown.failed ? nullptr : details_;
    clearBut(area);
    if (shown.failed)
        showFailure(shown);
    else
        showValues(shown, area);
}

void Results::showValues(const Presentation& shown, QScrollArea* area)
{
    const QFont captionFont = timesFont(15, true, true);
    const QFont valueFont = timesFont(15);
    // The rows stand 20 pixels apart, less than a 15-point line is high: without a background
    // of their own (the window's is white) the lower row leaves the upper one readable.
    QLabel* placed[4];
    for (int i = 0; i < 4; ++i) {
        const PlacedText& t = shown.results[i];
        const bool caption = i % 2 == 0;
        placed[i] = placeLabel(root_, t.objectName, t.text, caption ? captionFont : valueFont,
                               caption ? Qt::red : Qt::blue, t.at, Qt::transparent);
        shown_.push_back(placed[i]);
    }
    // "Ui(Btu/(h·ft²·°F)) =" is longer than the room SI's "Ui(W/m²k) =" leaves: where a caption
    // runs into its value, both values stand clear of the longer caption, in line.
    const int captionsEnd = std::max(placed[0]->geometry().right(), placed[2]->geometry().right()) + 1;
    for (int i = 1; i < 4 && shown.units != thermal::UnitSystem::SI; i += 2)
        if (placed[i]->x() < captionsEnd)
            placed[i]->move(captionsEnd + 8, placed[i]->y());
    // 390 wide rather than 300, so that the widest formula picture (383 px from x = 5) is shown
    // whole; it still ends well clear of the banner below it.
    auto* canvas = pictures::display(root_, QSize(390, 220), QPoint(700, 380), shown.formula, QPoint(5, 8));
    canvas->setObjectName(QStringLiteral("C11"));
    shown_.push_back(canvas);

    // The right-hand column, clear of the schematic, the formulas and the banner: the details
    // scroll within it where they are longer than the column is high.
    if (!area) {
        area = new QScrollArea(root_);
        area->setObjectName(QStringLiteral("details_area"));
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setAccessibleName(QStringLiteral("Calculation details"));
        area->viewport()->setAutoFillBackground(false);
    }
    // Wrapped clear of the scroll bar, which a column this long shows.
    const int wrapWidth = shown.wrapHeadings ? detailsColumn.width() - area->verticalScrollBar()->sizeHint().width() - 4 : 0;
    auto* details = new DetailsPanel(area, shown.details, wrapWidth);
    details->setObjectName(QStringLiteral("details"));
    area->setWidget(details); // in place of the details before, which it deletes
    // New details start at their top, as in a new area.
    area->verticalScrollBar()->setValue(0);
    const QRect& column = detailsColumn;
    area->setGeometry(column.x(), column.y(), column.width(), std::min(column.height(), details->height()));
    area->show();
    shown_.push_back(area);
    details_ = area;
    placeButtons(true, shown.units);
    if (!shown.notes.isEmpty()) {
        // Under Ui and Uo, which they qualify: the free area there takes all the possible notes
        // on a line each, where the details column would run into the banner.
        QLabel* noteLabel = placeLabel(root_, QStringLiteral("notes"), shown.notes.join(QLatin1Char('\n')),
                                       timesFont(12, false, true), QColor(0xa0, 0x50, 0x00),
                                       QPoint(20, 575));
        noteLabel->setWordWrap(true);
        noteLabel->setFixedWidth(670);
        noteLabel->adjustSize();
        shown_.push_back(noteLabel);
    }
    copyText_ = shown.copyText;
}

void Results::placeButtons(bool withResults, thermal::UnitSystem units)
{
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, root_);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(toolTip(b->objectName(), 0, units));
        b->adjustSize();
        shown_.push_back(b);
        return b;
    };
    // Side by side right of the banner, below the details column, where scrolled details never
    // run under them.
    QPushButton* copyButton = button("copy_results", QStringLiteral("Copy results"));
    QPushButton* exploreButton = button("explore_button", QStringLiteral("Explore"));
    const int width = std::max(copyButton->width(), exploreButton->width());
    copyButton->setGeometry(1290, 640, width, copyButton->height());
    exploreButton->setGeometry(1290 + width + 6, 640, width, exploreButton->height());
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    // After a failed press there is nothing to copy; the windows the others open stay a press
    // away, so that one hidden behind the main window can still be raised.
    copyButton->setEnabled(withResults);
    exploreButton->setAccessibleDescription(QStringLiteral("Opens Explore U: how Ui, Uo and the pressure drops respond to the inputs"));
    connect(exploreButton, &QPushButton::clicked, this, [this] {
        if (explore_)
            explore_();
    });
    // Under "Copy results", as wide: the column right of the banner is free down there.
    QPushButton* exchangerButton = button("exchanger_button", QStringLiteral("Exchanger"));
    exchangerButton->setGeometry(1290, 672, width, exchangerButton->height());
    exchangerButton->setAccessibleName(QStringLiteral("Exchanger"));
    exchangerButton->setAccessibleDescription(
        QStringLiteral("Opens the Exchanger window: the duty, the outlet temperatures and the length needed"));
    connect(exchangerButton, &QPushButton::clicked, this, [this] {
        if (exchanger_)
            exchanger_();
    });
    copyButton->show();
    exploreButton->show();
    exchangerButton->show();
}

void Results::showFailure(const Presentation& shown)
{
    auto* line = placeLabel(root_, QStringLiteral("error_line"), shown.failureLine, timesFont(13, true),
                            QColor(0xc0, 0, 0), QPoint(20, 510));
    line->setAccessibleName(line->text());
    shown_.push_back(line);
    placeButtons(false, shown.units);
}

} // namespace form
