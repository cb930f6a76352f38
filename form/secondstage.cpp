#include "form/secondstage.h"

#include "form/results.h"
#include "form/style.h"
#include "form/tooltips.h"
#include "pictures/display.h"
#include "reference/charts.h"
#include "thermal/pipes.h"
#include "thermal/unittexts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <utility>

namespace form {
namespace {

using thermal::Field;

struct FieldRow {
    Field field;
    const char16_t* caption;
    QPoint captionAt;
    QPoint entryAt; // (-1, -1) for a caption without a field
};

constexpr QPoint none(-1, -1);

// Thick walls: diameters on both sides of each wall; the calculation reads D_i1, D_i2 and D_o1
// (and the fouling resistances), the others are there to be filled in from the pipe table.
std::vector<FieldRow> thickRows(bool fouling)
{
    std::vector<FieldRow> rows{
        {Field::e1, fouling ? u"D_i₁(mm)=" : u"D_i₁(mm) =", {10, 340}, {100, 340}},
        {Field::e2, fouling ? u"D_i₂(mm)=" : u"D_i₂(mm) =", {300, 340}, {390, 340}},
        {Field::e3, fouling ? u"D_o₁(mm)=" : u"D_o₁(mm) =", {10, 370}, {100, 370}},
        {Field::e4, fouling ? u"D_o₂(mm)=" : u"D_o₂(mm) =", {300, 370}, {390, 370}},
        {Field::e5, fouling ? u"t₁(mm)=" : u"t₁(mm) =", {10, 400}, {100, 400}},
        {Field::e6, fouling ? u"t₂(mm)=" : u"t₂(mm) =", {300, 400}, {390, 400}},
    };
    if (fouling) {
        rows.push_back({Field::e7, u"R_fi(m²k/W)=", {10, 430}, {100, 430}});
        rows.push_back({Field::e8, u"R_fo(m²k/W)=", {300, 430}, {390, 430}});
    }
    return rows;
}

const std::vector<FieldRow>& rowsOf(int configuration)
{
    static const std::vector<FieldRow> one = thickRows(true);
    static const std::vector<FieldRow> two = thickRows(false);
    // Thin walls with fouling: the entries stand further right to clear the longer captions.
    static const std::vector<FieldRow> three{
        {Field::e1, u"D₁(mm) =", {10, 340}, {120, 340}},
        {Field::e2, u"D₂(mm) =", {300, 340}, {410, 340}},
        {Field::e3, u"D_o₁ = D_i₁(mm) =", {10, 370}, {120, 370}},
        {Field::e4, u"D_o₂ = D_i₂(mm) =", {300, 370}, {410, 370}},
        {Field::e5, u"t₁ = 0 mm", {10, 400}, none},
        {Field::e6, u"t₂ = 0 mm", {300, 400}, none},
        {Field::e7, u"R_fi(m²k/W)=", {10, 430}, {120, 430}},
        {Field::e8, u"R_fo(m²k/W)=", {300, 430}, {410, 430}},
    };
    static const std::vector<FieldRow> four{
        {Field::e1, u"D₁(mm)=", {10, 340}, {100, 340}},
        {Field::e2, u"D₂(mm)=", {300, 340}, {390, 340}},
    };
    switch (configuration) {
    case 1: return one;
    case 2: return two;
    case 3: return three;
    default: return four;
    }
}

int formIndex(Field f) { return static_cast<int>(f) - static_cast<int>(Field::e1); }

} // namespace

QString captionIn(const QString& caption, thermal::Quantity q, thermal::UnitSystem units)
{
    if (units == thermal::UnitSystem::SI)
        return caption;
    // The fouling captions have always written the kelvin small.
    const std::string siUnit = q == thermal::Quantity::Fouling ? "m²k/W" : "";
    return QString::fromStdString(thermal::captionIn(caption.toStdString(), q, units, siUnit));
}

std::vector<FormCaption> formCaptions(int configuration, thermal::UnitSystem units)
{
    std::vector<FormCaption> captions;
    for (const FieldRow& row : rowsOf(configuration))
        captions.push_back({row.field,
                            captionIn(QString::fromUtf16(row.caption), thermal::quantityOf(thermal::inputId(row.field)),
                                      units),
                            row.entryAt != none});
    return captions;
}

SecondStageForm::SecondStageForm(QWidget* root, int configuration, const FirstStage& firstStage)
    : QObject(root), root_(root), configuration_(configuration), first_(firstStage),
      results_(new Results(root, firstStage.explore, firstStage.exchanger))
{
    auto* schematic = pictures::display(root, QSize(500, 370), QPoint(700, 0),
                                        thermal::hasWall(configuration)
                                            ? pictures::Picture::ThickSchematic
                                            : pictures::Picture::ThinSchematic,
                                        QPoint(5, 8));
    schematic->setObjectName(QStringLiteral("C10"));
    widgets_.push_back(schematic);

    const std::vector<FormCaption> captions = formCaptions(configuration, firstStage.unitSystem());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const FieldRow& row = rowsOf(configuration)[i];
        const QString caption = captions[i].text;
        const QString name = QString::fromUtf8(thermal::fieldName(row.field).data());
        if (row.entryAt == none) {
            QLabel* label = placeCaption(root, name + QStringLiteral("_caption"), caption, row.captionAt);
            widgets_.push_back(label);
            captions_.push_back({label, -1});
            continue;
        }
        QLabel* label = placeCaptionBefore(root, name + QStringLiteral("_caption"), caption, row.captionAt,
                                           row.entryAt.x());
        widgets_.push_back(label);
        captions_.push_back({label, row.entryAt.x()});
        QLineEdit* entry = placeField(root, name, 6, row.entryAt, caption);
        // Return in any field of the form presses "Calculate Properties".
        connect(entry, &QLineEdit::returnPressed, this, [this] { solve3(); });
        fields_[formIndex(row.field)] = entry;
        widgets_.push_back(entry);
    }

    const auto button = [&](const char* name, const QString& text, QPoint at) {
        auto* b = new QPushButton(text, root);
        b->setObjectName(QLatin1String(name));
        b->adjustSize();
        b->move(at);
        b->show();
        widgets_.push_back(b);
        return b;
    };
    QPushButton* b2 = button("b2", QStringLiteral("Calculate Properties"), {100, 460});
    connect(b2, &QPushButton::clicked, this, [this] { solve3(); });
    QPushButton* b1 = button("b1", QStringLiteral("See Standard pipe sizes to enter below"), {450, 300});
    connect(b1, &QPushButton::clicked, this,
            [this, root, use = firstStage.usePipe] { reference::chart(root, use, first_.unitSystem()); });
    if (thermal::hasFouling(configuration)) {
        QPushButton* b3 = button("b3", QStringLiteral("See table for fouling factors"), {450, 340});
        connect(b3, &QPushButton::clicked, this, [this, root] { reference::chart1(root, first_.unitSystem()); });
    }
    for (const QPointer<QWidget>& widget : widgets_)
        if (const QString tip = toolTip(widget->objectName(), configuration, firstStage.unitSystem()); !tip.isEmpty())
            widget->setToolTip(tip);
}

void SecondStageForm::showUnits()
{
    const thermal::UnitSystem units = first_.unitSystem();
    const std::vector<FormCaption> captions = formCaptions(configuration_, units);
    for (std::size_t i = 0; i < captions.size() && i < captions_.size(); ++i) {
        QLabel* label = captions_[i].first;
        if (!label)
            continue;
        if (captions_[i].second < 0) {
            label->setText(captions[i].text);
            label->adjustSize();
        } else {
            setCaptionBefore(label, captions[i].text, captions_[i].second);
        }
        if (QLineEdit* entry = field(captions[i].field))
            entry->setAccessibleName(captions[i].text);
    }
    for (const QPointer<QWidget>& widget : widgets_)
        if (const QString tip = toolTip(widget->objectName(), configuration_, units); !tip.isEmpty())
            widget->setToolTip(tip);
    // The results shown, in the new units: the same calculation, shown again.
    if (lastPress_) {
        lastPress_->shown = present(lastPress_->inputs, units, thermal::typedNumbers(inputs(), units));
        results_->show(lastPress_->shown);
        refreshStale();
    }
}

SecondStageForm::~SecondStageForm()
{
    delete results_;
    for (const QPointer<QWidget>& widget : widgets_)
        delete widget.data();
}

bool SecondStageForm::copyResults() const { return results_->copy(); }

QString SecondStageForm::copiedText() const { return results_->copiedText(); }

bool SecondStageForm::stale() const
{
    if (!lastPress_ || lastPress_->shown.failed)
        return false;
    // The menu's entries are the configurations in order; a choice not yet entered is a change.
    if (first_.configuration && first_.configuration->currentIndex() + 1 != configuration_)
        return true;
    return !thermal::sameCalculation(lastPress_->inputs, siInputs());
}

void SecondStageForm::refreshStale() { results_->setStale(stale()); }

void SecondStageForm::usePipe(reference::Pipe pipe, const thermal::PipeRow& row)
{
    // The table's millimetres, in the units the form is typed in.
    const auto text = [units = first_.unitSystem()](int hundredths) {
        return QString::fromStdString(thermal::convertText(thermal::Quantity::SmallLength, thermal::UnitSystem::SI,
                                                           units, thermal::formatHundredths(hundredths)));
    };
    const bool inner = pipe == reference::Pipe::Inner;
    std::vector<std::pair<Field, QString>> texts;
    if (thermal::hasWall(configuration_)) {
        texts = {{inner ? Field::e1 : Field::e2, text(row.diHundredths())},
                 {inner ? Field::e3 : Field::e4, text(row.doHundredths)},
                 {inner ? Field::e5 : Field::e6, text(row.tHundredths)}};
    } else {
        // The form's "D_o₁ = D_i₁" and "D_o₂ = D_i₂" (configuration 3) repeat D₁ and D₂.
        const QString diameter = text(inner ? row.doHundredths : row.diHundredths());
        texts = {{inner ? Field::e1 : Field::e2, diameter}, {inner ? Field::e3 : Field::e4, diameter}};
    }
    for (const auto& [f, typed] : texts) {
        if (QLineEdit* entry = field(f)) {
            // As if typed over the whole text: the change signals follow, and undo takes it back.
            entry->selectAll();
            entry->insert(typed);
        }
    }
}

QLineEdit* SecondStageForm::field(Field f) const
{
    const int i = formIndex(f);
    return i >= 0 && i < 8 ? fields_[i] : nullptr;
}

QLineEdit* SecondStageForm::anyField(Field f) const
{
    const int i = static_cast<int>(f);
    return i < 8 ? first_.fields[i] : field(f);
}

thermal::InputTexts FirstStage::inputs() const
{
    thermal::InputTexts in;
    // The menu's entries are configurations 1 to 4, in order.
    in.configuration = configuration->currentIndex() + 1;
    in.fluid = fluid->currentText().toStdString();
    for (int i = 0; i < 8; ++i)
        in.text[i] = fields[i]->text().toStdString();
    if (model)
        in.model = *model;
    if (streams)
        in.streams = *streams;
    if (material)
        in.material = material->currentText().toStdString();
    if (bundle)
        in.bundle = *bundle;
    return in;
}

thermal::InputTexts SecondStageForm::inputs() const
{
    thermal::InputTexts in = first_.inputs();
    in.configuration = configuration_;
    for (int i = 0; i < 8; ++i)
        if (QLineEdit* entry = fields_[i])
            in.text[int(Field::e1) + i] = entry->text().toStdString();
    return in;
}

thermal::InputTexts SecondStageForm::siInputs() const { return thermal::inSI(inputs(), first_.unitSystem()); }

namespace {

// A press of texts typed in `units` other than SI: calculated from the texts as typed, each number
// taken to SI once read, and shown from `si`, the same texts in SI; a failure names the numbers as
// typed.
Presentation presentTyped(const thermal::InputTexts& typed, const thermal::InputTexts& si, thermal::UnitSystem units)
{
    try {
        return present(si, thermal::calculateWhole(typed, units), units, thermal::typedNumbers(typed, units));
    } catch (const thermal::Failure& failure) {
        Presentation shown = failed(thermal::Failure(
            thermal::unitsText(failure.what(), units, thermal::typedNumbers(typed, units)), failure.fields));
        shown.units = units;
        return shown;
    }
}

} // namespace

void SecondStageForm::solve3()
{
    // Everything is read now, as it stands at the press.
    const thermal::InputTexts texts = siInputs();
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (QLineEdit* entry = anyField(Field(i)))
            markField(entry, false);
    // The typed numbers only where a message may need them in other units: an SI press as ever.
    const thermal::UnitSystem units = first_.unitSystem();
    const Presentation shown = units == thermal::UnitSystem::SI ? present(texts) : presentTyped(inputs(), texts, units);
    if (shown.failed) {
        // Straight to the standard error stream, a line at once: logging rules must not be able
        // to silence it, nor fatal warnings end the program over a typing error.
        std::fprintf(stderr, "%s\n", qUtf8Printable(shown.report));
        std::fflush(stderr);
        for (int i = 0; i < thermal::fieldCount; ++i)
            if (QLineEdit* entry = anyField(Field(i)); entry && (shown.marked & thermal::bit(Field(i))))
                markField(entry, true);
    }
    if (first_.markStreams)
        first_.markStreams(shown.failed ? shown.marked : 0);
    results_->show(shown);
    lastPress_ = Press{texts, shown};
    refreshStale();
}

} // namespace form
