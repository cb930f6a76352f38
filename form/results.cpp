#include "form/results.h"

#include "form/detailspanel.h"
#include "form/style.h"
#include "pictures/display.h"
#include "thermal/number.h"
#include "thermal/validity.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace form {
namespace {

struct Placement {
    const char16_t* uiCaption;
    QPoint uiCaptionAt, uiValueAt;
    const char16_t* uoCaption;
    QPoint uoCaptionAt, uoValueAt;
};

// Configuration 1 with air names the unit in its captions, which pushes the values right;
// configuration 4 with water sets Uo a little lower. Every other case uses the short captions.
Placement placement(int configuration, const QString& fluid)
{
    const bool air = fluid == QLatin1String("Air");
    if (configuration == 1 && air)
        return {u"Ui(W/m²k) =", {20, 510}, {150, 510}, u"Uo(W/m²k) =", {20, 530}, {150, 530}};
    if (configuration == 4 && !air)
        return {u"Ui =", {20, 510}, {100, 510}, u"Uo =", {20, 540}, {100, 540}};
    return {u"Ui =", {20, 510}, {100, 510}, u"Uo =", {20, 530}, {100, 530}};
}

pictures::Picture formulaPicture(int configuration)
{
    switch (configuration) {
    case 1: return pictures::Picture::Formula1;
    case 2: return pictures::Picture::Formula2;
    case 3: return pictures::Picture::Formula3;
    default: return pictures::Picture::Formula4;
    }
}

} // namespace

Results::Results(QWidget* root) : QObject(root), root_(root) {}

Results::~Results() { clear(); }

void Results::clear()
{
    for (const QPointer<QWidget>& widget : shown_)
        delete widget.data();
    shown_.clear();
    copyText_.clear();
}

bool Results::copy() const
{
    if (copyText_.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(copyText_);
    return true;
}

void Results::showValues(int configuration, const QString& fluid, const thermal::Road& road)
{
    clear();
    const double Ui = road.Ui, Uo = road.Uo;
    const Placement p = placement(configuration, fluid);
    const QFont captionFont = timesFont(15, true, true);
    const QFont valueFont = timesFont(15);
    const auto value = [](double v) { return QString::fromStdString(thermal::shownText(v)); };
    // The rows stand 20 pixels apart, less than a 15-point line is high: without a background
    // of their own (the window's is white) the lower row leaves the upper one readable.
    const QColor none = Qt::transparent;
    shown_.push_back(placeLabel(root_, QStringLiteral("Ui_caption"), QString::fromUtf16(p.uiCaption),
                                captionFont, Qt::red, p.uiCaptionAt, none));
    shown_.push_back(placeLabel(root_, QStringLiteral("Ui_value"), value(Ui), valueFont, Qt::blue,
                                p.uiValueAt, none));
    shown_.push_back(placeLabel(root_, QStringLiteral("Uo_caption"), QString::fromUtf16(p.uoCaption),
                                captionFont, Qt::red, p.uoCaptionAt, none));
    shown_.push_back(placeLabel(root_, QStringLiteral("Uo_value"), value(Uo), valueFont, Qt::blue,
                                p.uoValueAt, none));
    // 390 wide rather than 300, so that the widest formula picture (383 px from x = 5) is shown
    // whole; it still ends well clear of the banner below it.
    auto* canvas = pictures::display(root_, QSize(390, 220), QPoint(700, 380),
                                     formulaPicture(configuration), QPoint(5, 8));
    canvas->setObjectName(QStringLiteral("C11"));
    shown_.push_back(canvas);

    // The right-hand column, clear of the schematic, the formulas and the banner.
    auto* details = new DetailsPanel(root_, detailsRows(road, configuration));
    details->setObjectName(QStringLiteral("details"));
    details->move(1210, 6);
    details->show();
    shown_.push_back(details);
    auto* copyButton = new QPushButton(QStringLiteral("Copy results"), root_);
    copyButton->setObjectName(QStringLiteral("copy_results"));
    copyButton->adjustSize();
    copyButton->move(1395, 4);
    copyButton->show();
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    shown_.push_back(copyButton);
    QStringList notes;
    for (const thermal::Note& note : thermal::validityNotes(road, configuration, fluid.toStdString()))
        notes << QString::fromStdString(note.text);
    if (!notes.isEmpty()) {
        // Under Ui and Uo, which they qualify: the free area there takes all seven possible
        // notes on a line each, where the details column would run into the banner.
        QLabel* noteLabel = placeLabel(root_, QStringLiteral("notes"), notes.join(QLatin1Char('\n')),
                                       timesFont(12, false, true), QColor(0xa0, 0x50, 0x00),
                                       QPoint(20, 575));
        noteLabel->setWordWrap(true);
        noteLabel->setFixedWidth(670);
        noteLabel->adjustSize();
        shown_.push_back(noteLabel);
    }
    copyText_ = copyText(road, configuration, fluid);
}

void Results::showFailure(const QString& message)
{
    clear();
    auto* line = placeLabel(root_, QStringLiteral("error_line"),
                            QStringLiteral("Cannot calculate: %1").arg(message), timesFont(13, true),
                            QColor(0xc0, 0, 0), QPoint(20, 510));
    line->setAccessibleName(line->text());
    shown_.push_back(line);
}

} // namespace form
