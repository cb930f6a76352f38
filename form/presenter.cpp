#include "form/presenter.h"

#include "thermal/number.h"
#include "thermal/refined.h"
#include "thermal/validity.h"

namespace form {
namespace {

struct Placement {
    const char16_t* uiCaption;
    QPoint uiCaptionAt, uiValueAt;
    const char16_t* uoCaption;
    QPoint uoCaptionAt, uoValueAt;
    bool unitInCaptions = false;
};

// Configuration 1 with air names the unit in its captions, which pushes the values right;
// configuration 4 with water sets Uo a little lower. Every other case uses the short captions.
Placement placement(int configuration, const std::string& fluid)
{
    const bool air = thermal::classicFluidOf(fluid) == thermal::ClassicFluid::Air;
    if (configuration == 1 && air)
        return {u"Ui(W/m²k) =", {20, 510}, {150, 510}, u"Uo(W/m²k) =", {20, 530}, {150, 530}, true};
    if (configuration == 4 && !air)
        return {u"Ui =", {20, 510}, {100, 510}, u"Uo =", {20, 540}, {100, 540}};
    return {u"Ui =", {20, 510}, {100, 510}, u"Uo =", {20, 530}, {100, 530}};
}

Presentation presentRefined(const thermal::InputTexts& inputs);

} // namespace

pictures::Picture formulaPicture(int configuration)
{
    switch (configuration) {
    case 1: return pictures::Picture::Formula1;
    case 2: return pictures::Picture::Formula2;
    case 3: return pictures::Picture::Formula3;
    default: return pictures::Picture::Formula4;
    }
}

Presentation present(const thermal::InputTexts& inputs)
{
    Presentation shown;
    const int configuration = inputs.configuration;
    const QString fluid = QString::fromStdString(inputs.fluid);
    try {
        if (inputs.model != thermal::Model::Classic)
            return presentRefined(inputs);
        const thermal::Road road = thermal::calculate(inputs.view());
        const Placement p = placement(configuration, inputs.fluid);
        const auto value = [](double v) { return QString::fromStdString(thermal::shownText(v)); };
        shown.results = {{
            {QStringLiteral("Ui_caption"), QString::fromUtf16(p.uiCaption), p.uiCaptionAt},
            {QStringLiteral("Ui_value"), value(road.Ui), p.uiValueAt},
            {QStringLiteral("Uo_caption"), QString::fromUtf16(p.uoCaption), p.uoCaptionAt},
            {QStringLiteral("Uo_value"), value(road.Uo), p.uoValueAt},
        }};
        shown.unitInCaptions = p.unitInCaptions;
        shown.formula = formulaPicture(configuration);
        // The table, and the hydraulics in it, once for both the panel and the copied text.
        const RoadTable table = roadTable(road, configuration);
        shown.details = detailsRows(table, road);
        for (const thermal::Note& note : thermal::validityNotes(road, configuration, inputs.fluid))
            shown.notes << QString::fromStdString(note.text);
        shown.copyText = copyText(table, road, configuration, fluid);
    } catch (const thermal::Failure& failure) {
        const QString message = QString::fromUtf8(failure.what());
        shown.failed = true;
        shown.failureLine = QStringLiteral("Cannot calculate: %1").arg(message);
        shown.report = QStringLiteral("double-pipe-u: cannot calculate: %1").arg(message);
        shown.marked = failure.fields;
    }
    return shown;
}

namespace {

// The refined models' press: the results where Classic's stand, the refined road's details and
// notes. Throws Failure as the road does.
Presentation presentRefined(const thermal::InputTexts& inputs)
{
    Presentation shown;
    const thermal::Calculation calculation = thermal::calculateWhole(inputs);
    const thermal::RefinedRoad& road = *calculation.refined();
    const Placement p = placement(inputs.configuration, inputs.fluid);
    const auto value = [](double v) { return QString::fromStdString(thermal::shownText(v)); };
    shown.results = {{
        {QStringLiteral("Ui_caption"), QString::fromUtf16(p.uiCaption), p.uiCaptionAt},
        {QStringLiteral("Ui_value"), value(road.Ui), p.uiValueAt},
        {QStringLiteral("Uo_caption"), QString::fromUtf16(p.uoCaption), p.uoCaptionAt},
        {QStringLiteral("Uo_value"), value(road.Uo), p.uoValueAt},
    }};
    shown.unitInCaptions = p.unitInCaptions;
    shown.formula = formulaPicture(inputs.configuration);
    const RefinedTable table = refinedTable(road);
    shown.details = detailsRows(table, road, inputs.streams);
    for (const thermal::Note& note : road.notes)
        shown.notes << QString::fromStdString(note.text);
    shown.copyText = copyText(table, road, inputs);
    shown.wrapHeadings = true;
    return shown;
}

} // namespace

} // namespace form
