/*
 * Turns a calculation, or its failure, into the plain Presentation value that the results area
 * draws. The first present() runs the calculation and passes either its result to the second
 * present() or its Failure to failed(). The second reads Ui and Uo from whichever of the classic
 * or refined results the calculation holds, places them by placement() and converts them to the
 * chosen units. It then fills the notes, details and copied text from the matching table.
 */
#include "form/presenter.h"

#include "thermal/number.h"
#include "thermal/refined.h"
#include "thermal/validity.h"

namespace form {
namespace {

// Where the Ui and Uo captions and values go, and whether the captions carry the unit;
// unitInCaptions stays false for the short captions.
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
    // Any fluid that classicFluidOf does not class as air counts as not air here, so configuration
    // 4 takes the lower Uo for it.
    const bool air = thermal::classicFluidOf(fluid) == thermal::ClassicFluid::Air;
    if (configuration == 1 && air)
        return {u"Ui(W/m²k) =", {20, 510}, {150, 510}, u"Uo(W/m²k) =", {20, 530}, {150, 530}, true};
    if (configuration == 4 && !air)
        return {u"Ui =", {20, 510}, {100, 510}, u"Uo =", {20, 540}, {100, 540}};
    return {u"Ui =", {20, 510}, {100, 510}, u"Uo =", {20, 530}, {100, 530}};
}

} // namespace

// Any configuration other than 1, 2 or 3, such as 0 or 5, falls to Formula4.
pictures::Picture formulaPicture(int configuration)
{
    switch (configuration) {
    case 1: return pictures::Picture::Formula1;
    case 2: return pictures::Picture::Formula2;
    case 3: return pictures::Picture::Formula3;
    default: return pictures::Picture::Formula4;
    }
}

Presentation present(const thermal::InputTexts& inputs, thermal::UnitSystem units,
                     const std::vector<thermal::TypedNumber>& typed)
{
    try {
        return present(inputs, thermal::calculateWhole(inputs), units, typed);
    } catch (const thermal::Failure& failure) {
        // In SI the message stands as thrown, and units keeps its SI default.
        if (units == thermal::UnitSystem::SI)
            return failed(failure);
        // The thrown fields are kept as they are; only the numbers in the message are rewritten
        // into `units`, as they appear in `typed`.
        Presentation shown = failed(thermal::Failure(thermal::unitsText(failure.what(), units, typed), failure.fields));
        shown.units = units;
        return shown;
    }
}

Presentation present(const thermal::InputTexts& inputs, const thermal::Calculation& calculation,
                     thermal::UnitSystem units, const std::vector<thermal::TypedNumber>& typed)
{
    Presentation shown;
    // Only one of the two is read: refined is used only when classic is null.
    const thermal::Road* classic = calculation.classic();
    const thermal::RefinedRoad* refined = calculation.refined();
    const double Ui = classic ? classic->Ui : refined->Ui;
    const double Uo = classic ? classic->Uo : refined->Uo;
    // The refined models' results stand where Classic's do.
    const Placement p = placement(inputs.configuration, inputs.fluid);
    // Three decimals in either system: of W/(m²·K), or of Btu/(h·ft²·°F).
    const auto value = [units](double v) {
        return QString::fromStdString(thermal::shownText(thermal::fromSI(thermal::Quantity::HeatTransferCoefficient, units, v)));
    };
    const auto caption = [units](const char16_t* text) {
        QString c = QString::fromUtf16(text);
        // Only the configuration-1-with-air captions contain "(W/m²k)". In "Ui =" and "Uo =" the
        // replace finds nothing, so the short captions read the same in every unit system.
        if (units != thermal::UnitSystem::SI)
            c.replace(QStringLiteral("(W/m²k)"),
                      QStringLiteral("(%1)").arg(QString::fromUtf8(
                          thermal::unitText(thermal::Quantity::HeatTransferCoefficient, units).data())));
        return c;
    };
    shown.results = {{
        {QStringLiteral("Ui_caption"), caption(p.uiCaption), p.uiCaptionAt},
        {QStringLiteral("Ui_value"), value(Ui), p.uiValueAt},
        {QStringLiteral("Uo_caption"), caption(p.uoCaption), p.uoCaptionAt},
        {QStringLiteral("Uo_value"), value(Uo), p.uoValueAt},
    }};
    shown.unitInCaptions = p.unitInCaptions;
    shown.units = units;
    shown.formula = formulaPicture(inputs.configuration);
    for (const thermal::Note& note : thermal::calculationNotes(calculation, inputs))
        shown.notes << QString::fromStdString(thermal::unitsText(note.text, units, typed)); // its numbers in `units`
    if (classic) {
        // The table, and the hydraulics in it, once for both the panel and the copied text.
        const RoadTable table = roadTable(*classic, inputs.configuration, units);
        shown.details = detailsRows(table, *classic, units);
        shown.copyText =
            copyText(table, *classic, inputs.configuration, QString::fromStdString(inputs.fluid), units, typed);
    } else {
        // The refined details also take the inputs' streams, and their copied text takes the whole
        // inputs rather than the configuration and fluid alone.
        const RefinedTable table = refinedTable(*refined, units);
        shown.details = detailsRows(table, *refined, inputs.streams, units);
        shown.copyText = copyText(table, *refined, inputs, units, typed);
        // The refined models' details carry headings too long for the column.
        shown.wrapHeadings = true;
    }
    return shown;
}

Presentation failed(const thermal::Failure& failure)
{
    const QString message = QString::fromUtf8(failure.what());
    Presentation shown;
    shown.failed = true;
    shown.failureLine = QStringLiteral("Cannot calculate: %1").arg(message);
    shown.report = QStringLiteral("double-pipe-u: cannot calculate: %1").arg(message);
    // The marks are the failure's own field bits, passed on unchanged for the form to highlight.
    shown.marked = failure.fields;
    return shown;
}

} // namespace form
