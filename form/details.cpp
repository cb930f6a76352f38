#include "form/details.h"

#include "thermal/number.h"
#include "thermal/stream.h"
#include "thermal/sweep.h"
#include "thermal/units.h"
#include "thermal/validity.h"

#include <cmath>
#include <numbers>

namespace form {
namespace {

using thermal::Field;

// Where a stream flows, as the column heads and the copied text name it.
QString name(thermal::Stream s)
{
    const std::string_view text = thermal::streamName(s);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString superscript(int exponent)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text = QString::number(std::abs(exponent));
    for (QChar& c : text)
        c = QChar(digits[c.unicode() - '0']);
    return (exponent < 0 ? QStringLiteral("⁻") : QString()) + text;
}

// The number a field held, in its shortest exact form ("0.05", "1e-05").
QString exact(double value) { return QString::fromStdString(thermal::roundTripText(value)); }

// The regime as the panel names it, with the correlation it uses: "laminar",
// "transitional (Gnielinski)", "turbulent (Dittus–Boelter)".
QString regimeText(thermal::Regime regime)
{
    const QString name = QString::fromUtf8(thermal::regimeName(regime));
    const std::string_view correlation = thermal::correlationName(regime);
    return correlation.empty() ? name : name + QStringLiteral(" (%1)").arg(QString::fromUtf8(correlation));
}

QString utf8Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The SI number `si` of `q` in `units`, as the shortest number in them that reads as it: a text
// typed as 1.38 in is read as 35.05199999999999 mm, which taken back is 1.3799999999999997 in.
QString exactIn(thermal::Quantity q, thermal::UnitSystem units, double si)
{
    const double x = thermal::fromSI(q, units, si);
    if (units != thermal::UnitSystem::SI && std::isfinite(x))
        for (int digits = 1; digits < 17; ++digits) {
            const double shorter = thermal::readNumber(QByteArray::number(x, 'g', digits).toStdString());
            if (thermal::toSI(q, units, shorter) == si)
                return exact(shorter);
        }
    return exact(x);
}

// A field's number and unit as the copied text writes them: every digit, in `units`.
QString fieldValue(double number, thermal::Field f, thermal::UnitSystem units)
{
    const thermal::Quantity q = thermal::quantityOf(thermal::inputId(f));
    return exactIn(q, units, number) + QLatin1Char(' ')
           + (units == thermal::UnitSystem::SI ? utf8Text(thermal::fieldUnit(f)) : utf8Text(thermal::unitText(q, units)));
}

// The wall's conductivity as the panel writes it.
QString wallLine(thermal::UnitSystem units)
{
    if (units == thermal::UnitSystem::SI)
        return QStringLiteral("k = %1 W/(m·K)").arg(thermal::wallConductivity);
    const thermal::Quantity q = thermal::Quantity::Conductivity;
    return QStringLiteral("k = %1 %2").arg(significant(thermal::fromSI(q, units, thermal::wallConductivity)),
                                           utf8Text(thermal::unitText(q, units)));
}

} // namespace

void showIn(thermal::Maybe& value, QString& unit, thermal::UnitSystem units, bool pumping)
{
    if (units == thermal::UnitSystem::SI || unit.isEmpty())
        return;
    std::optional<thermal::Quantity> q = thermal::quantityOfUnit(unit.toStdString());
    if (!q)
        return;
    if (pumping && *q == thermal::Quantity::Power)
        q = thermal::Quantity::PumpingPower;
    if (value)
        value = thermal::fromSI(*q, units, *value);
    unit = utf8Text(thermal::unitText(*q, units));
}

namespace {

// Every value of the tables in `units`.
void showAllIn(std::vector<Quantity>& quantities, thermal::UnitSystem units)
{
    for (Quantity& q : quantities)
        showIn(q.value, q.unit, units);
}

void showAllIn(std::vector<StreamRow>& rows, thermal::UnitSystem units)
{
    for (StreamRow& r : rows) {
        const bool pumping = r.quantity == StreamQuantity::PumpingPower;
        QString unit = r.unit;
        showIn(r.inner, unit, units, pumping);
        showIn(r.annulus, r.unit, units, pumping);
    }
}

} // namespace

QString significant(double value)
{
    if (!std::isfinite(value))
        return QString::fromStdString(thermal::shownText(value));
    if (value == 0)
        return QStringLiteral("0");
    // The exponent after rounding to four digits: 9999.6 rounds to 1.000e+04.
    const QString mantissa = QString::number(value, 'e', 3); // "1.160e+04"
    const int e = mantissa.indexOf(QLatin1Char('e'));
    const int exponent = mantissa.mid(e + 1).toInt();
    // Plain digits from 0.001 to 9999; beyond, a power of ten keeps four digits readable.
    if (exponent >= -3 && exponent <= 3)
        return QString::number(value, 'f', 3 - exponent);
    return mantissa.left(e) + QStringLiteral("·10") + superscript(exponent);
}

namespace {

// A value as the panel and the copied text write it; "—" where it has none.
QString written(const thermal::Maybe& value, bool asResult = false)
{
    if (!value)
        return QStringLiteral("—");
    return asResult ? QString::fromStdString(thermal::shownText(*value)) : significant(*value);
}

// The panel writes every value to four digits; the copied text writes Ui and Uo as the results
// show them.
QString withUnit(const Quantity& q, bool copied = false)
{
    QString value = written(q.value, copied && q.asResult);
    if (q.fraction && q.value)
        value += QStringLiteral(" (%1 %)").arg(significant(100 * *q.value));
    return q.unit.isEmpty() ? value : value + QLatin1Char(' ') + q.unit;
}

// The notes the window shows under Ui, a line "note = …" each at the end of the copied text,
// their numbers in `units` as under Ui.
void noteLines(QStringList& lines, const std::vector<thermal::Note>& notes, thermal::UnitSystem units,
               const std::vector<thermal::TypedNumber>& typed)
{
    for (const thermal::Note& note : notes)
        lines << QStringLiteral("note = %1").arg(QString::fromStdString(thermal::unitsText(note.text, units, typed)));
}

// Which way the heat flows, from the sign of q = (T_bi − T_bo)/R: a reader sees the heat flow
// as a magnitude with its direction, not as a negative number to interpret.
QString heatFlowDirection(double q)
{
    if (q > 0)
        return QStringLiteral("from the tube to the annulus");
    if (q < 0)
        return QStringLiteral("from the annulus to the tube");
    return QStringLiteral("none: equal bulk temperatures");
}

// What the copied text calls the heat flow: "heat flow from the annulus to the tube, q =
// |T_bi − T_bo|/R".
QString heatFlowName(double q)
{
    const QString formula = QStringLiteral("q = |T_bi − T_bo|/R");
    return q > 0 || q < 0 ? QStringLiteral("heat flow %1, %2").arg(heatFlowDirection(q), formula)
                          : QStringLiteral("heat flow ") + formula;
}

} // namespace

RoadTable roadTable(const thermal::Road& r, int configuration, thermal::UnitSystem units)
{
    const QString heat = QStringLiteral("W/(m²·K)");
    const QString resistance = QStringLiteral("K/W");
    const auto number = [&](Field f) { return r.number[static_cast<std::size_t>(f)]; };
    RoadTable t;
    t.fluid = {
        {QStringLiteral("T_film"), QStringLiteral("T_film"), r.props.T_film, QStringLiteral("°C")},
        {QStringLiteral("ρ"), QStringLiteral("density ρ"), r.props.density, QStringLiteral("kg/m³")},
        {QStringLiteral("μ"), QStringLiteral("viscosity μ"), r.props.dynamic_vis, QStringLiteral("Pa·s")},
        {QStringLiteral("c_p"), QStringLiteral("specific heat c_p"), r.props.Sp_heat, QStringLiteral("J/(kg·K)")},
        {QStringLiteral("k"), QStringLiteral("conductivity k"), r.props.th_cond, QStringLiteral("W/(m·K)")},
        {QStringLiteral("Pr"), QStringLiteral("Prandtl number Pr"), r.props.prno, {}},
    };
    using SQ = StreamQuantity;
    t.streams = {
        {SQ::Velocity, QStringLiteral("v"), QStringLiteral("v_i"), QStringLiteral("v_o"), number(Field::v_i),
         number(Field::v_o), QStringLiteral("m/s")},
        {SQ::Diameter, QStringLiteral("D"), QStringLiteral("D"), QStringLiteral("D_h"), number(Field::e1) / 1000,
         r.s, QStringLiteral("m")},
        {SQ::Reynolds, QStringLiteral("Re"), QStringLiteral("Re"), QStringLiteral("Re"), r.rex, r.rex1, {}},
        {SQ::Friction, QStringLiteral("f"), QStringLiteral("f"), QStringLiteral("f"), r.f, r.f1, {}},
        {SQ::Nusselt, QStringLiteral("Nu"), QStringLiteral("Nu"), QStringLiteral("Nu"), r.Nu, r.Nu1, {}},
        {SQ::Convection, QStringLiteral("h"), QStringLiteral("h_i"), QStringLiteral("h_o"), r.hi, r.ho, heat},
    };
    const thermal::Hydraulics h = thermal::hydraulics(r, configuration);
    const auto flow = [&](SQ quantity, const char16_t* symbol, thermal::Maybe thermal::StreamHydraulics::*member,
                          const char* unit) {
        const QString name = QString::fromUtf16(symbol);
        t.streams.push_back({quantity, name, name, name, h.inner.*member, h.annulus.*member, QString::fromUtf8(unit)});
    };
    flow(SQ::FlowArea, u"A_c", &thermal::StreamHydraulics::A_c, "m²");
    flow(SQ::VolumeFlow, u"Q", &thermal::StreamHydraulics::Q, "m³/s");
    flow(SQ::MassFlow, u"ṁ", &thermal::StreamHydraulics::m_dot, "kg/s");
    flow(SQ::PressureDropFriction, u"f_ΔP", &thermal::StreamHydraulics::f, "");
    flow(SQ::PressureDrop, u"ΔP", &thermal::StreamHydraulics::dP, "Pa");
    flow(SQ::PumpingPower, u"P_pump", &thermal::StreamHydraulics::power, "W");
    t.resistances = {
        {QStringLiteral("1/(h_i·A_i)"), QStringLiteral("1/(h_i·A_i)"), r.R_hi, resistance},
        {QStringLiteral("1/(h_o·A_o)"), QStringLiteral("1/(h_o·A_o)"), r.R_ho, resistance},
    };
    if (thermal::hasWall(configuration))
        t.resistances.push_back({QStringLiteral("wall"), QStringLiteral("ln(D_o₁/D_i₁)/(2π·k·L_i)"), r.R_wall, resistance});
    if (thermal::hasFouling(configuration)) {
        t.resistances.push_back({QStringLiteral("R_fi/A_i"), QStringLiteral("R_fi/A_i"), r.R_fi, resistance});
        t.resistances.push_back({QStringLiteral("R_fo/A_o"), QStringLiteral("R_fo/A_o"), r.R_fo, resistance});
    }
    t.overall = {
        {QStringLiteral("R"), QStringLiteral("R"), r.R, resistance},
        {QStringLiteral("Ui"), QStringLiteral("Ui"), r.Ui, heat, true},
        {QStringLiteral("Uo"), QStringLiteral("Uo"), r.Uo, heat, true},
        {QStringLiteral("UA"), QStringLiteral("UA"), h.UA, QStringLiteral("W/K")},
    };
    if (thermal::hasFouling(configuration)) {
        t.overall.push_back({QStringLiteral("Ui clean"), QStringLiteral("Ui clean"), h.Ui_clean, heat});
        t.overall.push_back({QStringLiteral("Uo clean"), QStringLiteral("Uo clean"), h.Uo_clean, heat});
        t.overall.push_back({QStringLiteral("Ui/Ui clean"), QStringLiteral("cleanliness Ui/Ui clean"), h.cleanliness, {}, false, true});
    }
    // The heat-transfer areas keep the program's π = 3.14; the flow areas, and all that follows
    // from them, use π itself.
    t.constants = {
        {QStringLiteral("A_i, A_o"), QStringLiteral("π in A_i, A_o"), 3.14, {}},
        {QStringLiteral("A_c, Q, ṁ, ΔP"), QStringLiteral("π in A_c, Q, ṁ, ΔP"), std::numbers::pi, {}},
    };
    showAllIn(t.fluid, units);
    showAllIn(t.streams, units);
    showAllIn(t.resistances, units);
    showAllIn(t.overall, units);
    return t;
}

std::vector<DetailRow> detailsRows(const thermal::Road& road, int configuration)
{
    return detailsRows(roadTable(road, configuration), road);
}

std::vector<DetailRow> detailsRows(const RoadTable& table, const thermal::Road& road, thermal::UnitSystem units)
{
    // Three columns, so that the two streams stand side by side and the panel stays short
    // enough for the column beside the schematic and the formulas.
    std::vector<DetailRow> rows;
    const auto row = [&](const QString& a, const QString& b, const QString& c = {}) {
        rows.push_back({{a, b, c}, DetailRow::Plain});
    };
    rows.push_back({{QStringLiteral("Calculation details")}, DetailRow::Title});
    for (const Quantity& q : table.fluid)
        row(q.symbol, withUnit(q));
    rows.push_back({{{}, name(thermal::Stream::Inner), name(thermal::Stream::Annulus)}, DetailRow::Plain, true});
    for (const StreamRow& s : table.streams)
        row(s.unit.isEmpty() ? s.symbol : QStringLiteral("%1 (%2)").arg(s.symbol, s.unit), written(s.inner),
            written(s.annulus));
    rows.push_back({{QStringLiteral("inner: ") + regimeText(road.regime)}, DetailRow::Heading});
    rows.push_back({{QStringLiteral("annulus: ") + regimeText(road.regime1)}, DetailRow::Heading});
    // Each term's share of R, in percent.
    for (const Quantity& q : table.resistances) {
        row(q.symbol, withUnit(q), q.value ? written(100 * *q.value / road.R) + QStringLiteral(" %") : QString());
        // The wall's conductivity on a line of the wall row's own, under its value: beside the
        // name it would widen the column past the panel.
        if (q.symbol == QLatin1String("wall"))
            row({}, wallLine(units));
    }
    for (const Quantity& q : table.overall)
        row(q.symbol, withUnit(q));
    // One sentence over as many lines as there are values of π; a value with more digits than
    // fit is cut to six, with an ellipsis.
    for (std::size_t i = 0; i < table.constants.size(); ++i) {
        const Quantity& q = table.constants[i];
        QString value = exact(*q.value);
        if (value.size() > 7)
            value = QString::number(*q.value, 'g', 6) + QStringLiteral("…");
        const QString end = i + 1 < table.constants.size() ? QStringLiteral(";") : QString();
        rows.push_back({{q.symbol + QStringLiteral(" use π = ") + value + end}, DetailRow::Heading});
    }
    return rows;
}

QString copyText(const thermal::Road& road, int configuration, const QString& fluid)
{
    return copyText(roadTable(road, configuration), road, configuration, fluid);
}

QString copyText(const RoadTable& table, const thermal::Road& road, int configuration, const QString& fluid,
                 thermal::UnitSystem units, const std::vector<thermal::TypedNumber>& typed)
{
    QStringList lines;
    const auto line = [&](const QString& name, const QString& valueWithUnit) {
        lines << QStringLiteral("%1 = %2").arg(name, valueWithUnit);
    };
    line(QStringLiteral("fluid"), fluid);
    line(QStringLiteral("configuration"), QString::fromUtf8(thermal::configurationTexts[configuration - 1].data()));
    for (const Field f : thermal::fieldsRead(configuration))
        line(QString::fromUtf8(thermal::fieldLabel(configuration, f)), fieldValue(road.number[static_cast<int>(f)], f, units));
    for (const Quantity& q : table.fluid)
        line(q.name, withUnit(q));
    // Everything about one stream, then the other.
    for (const bool inner : {true, false}) {
        const QString stream = name(inner ? thermal::Stream::Inner : thermal::Stream::Annulus);
        for (const StreamRow& s : table.streams) {
            const QString value = written(inner ? s.inner : s.annulus);
            line(stream + QLatin1Char(' ') + (inner ? s.innerName : s.annulusName),
                 s.unit.isEmpty() ? value : value + QLatin1Char(' ') + s.unit);
            if (s.quantity == StreamQuantity::Reynolds)
                line(stream + QStringLiteral(" regime"), regimeText(inner ? road.regime : road.regime1));
        }
    }
    for (const Quantity& q : table.resistances)
        line(q.name, withUnit(q));
    for (const Quantity& q : table.overall)
        line(q.name, withUnit(q, true));
    for (const Quantity& q : table.constants)
        line(q.name, exact(*q.value));
    noteLines(lines, thermal::validityNotes(road, configuration, fluid.toStdString()), units, typed);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

using thermal::Stream;

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

QString fluidText(const thermal::StreamTexts& texts, thermal::UnitSystem units)
{
    QString text = utf8(texts.fluid);
    if (thermal::reads(texts, thermal::StreamInput::Fraction))
        text += QStringLiteral(", %1 %").arg(utf8(texts.fraction));
    if (thermal::reads(texts, thermal::StreamInput::Pressure)) {
        const thermal::Quantity q = thermal::Quantity::Pressure;
        text += QStringLiteral(" at %1 %2").arg(
            utf8(thermal::convertText(q, thermal::UnitSystem::SI, units, texts.pressure)), utf8(thermal::unitText(q, units)));
    }
    return text;
}

RefinedTable refinedTable(const thermal::RefinedRoad& r, thermal::UnitSystem units)
{
    using SQ = StreamQuantity;
    const QString heat = QStringLiteral("W/(m²·K)");
    const QString resistance = QStringLiteral("K/W");
    RefinedTable t;
    const auto row = [&](SQ quantity, const char16_t* symbol, const char16_t* copied, auto value, const char* unit) {
        t.streams.push_back({quantity, QString::fromUtf16(symbol), QString::fromUtf16(copied), QString::fromUtf16(copied),
                             value(r.inner), value(r.annulus), QString::fromUtf8(unit)});
    };
    using SR = thermal::StreamResult;
    // The properties at the bulk, then at the wall, in the same order.
    row(SQ::BulkTemperature, u"T_b", u"T_b", [](const SR& s) { return s.bulk.T; }, "°C");
    row(SQ::BulkProperty, u"ρ", u"density ρ", [](const SR& s) { return s.bulk.density; }, "kg/m³");
    row(SQ::BulkProperty, u"μ", u"viscosity μ", [](const SR& s) { return s.bulk.viscosity; }, "Pa·s");
    row(SQ::BulkProperty, u"c_p", u"specific heat c_p", [](const SR& s) { return s.bulk.specific_heat; }, "J/(kg·K)");
    row(SQ::BulkProperty, u"k", u"conductivity k", [](const SR& s) { return s.bulk.conductivity; }, "W/(m·K)");
    row(SQ::BulkProperty, u"Pr", u"Prandtl number Pr", [](const SR& s) { return s.bulk.Pr; }, "");
    row(SQ::WallTemperature, u"T_w", u"wall temperature T_w", [](const SR& s) { return s.T_w; }, "°C");
    row(SQ::WallProperty, u"ρ_w", u"density at the wall ρ_w", [](const SR& s) { return s.wall.density; }, "kg/m³");
    row(SQ::WallProperty, u"μ_w", u"viscosity at the wall μ_w", [](const SR& s) { return s.wall.viscosity; }, "Pa·s");
    row(SQ::WallProperty, u"c_p,w", u"specific heat at the wall c_p,w", [](const SR& s) { return s.wall.specific_heat; },
        "J/(kg·K)");
    row(SQ::WallProperty, u"k_w", u"conductivity at the wall k_w", [](const SR& s) { return s.wall.conductivity; },
        "W/(m·K)");
    row(SQ::WallProperty, u"Pr_w", u"Prandtl number at the wall Pr_w", [](const SR& s) { return s.wall.Pr; }, "");
    row(SQ::Correction, u"K", u"wall correction K", [](const SR& s) { return s.K; }, "");
    row(SQ::Velocity, u"v", u"v", [](const SR& s) { return s.velocity; }, "m/s");
    row(SQ::MassFlow, u"ṁ", u"ṁ", [](const SR& s) { return s.mass_flow; }, "kg/s");
    row(SQ::Diameter, u"D", u"D", [](const SR& s) { return s.D; }, "m");
    t.streams.back().annulusName = QStringLiteral("D_h");
    row(SQ::Reynolds, u"Re", u"Re", [](const SR& s) { return s.Re; }, "");
    row(SQ::Friction, u"f", u"f", [](const SR& s) { return s.f; }, "");
    row(SQ::Nusselt, u"Nu", u"Nu", [](const SR& s) { return s.Nu; }, "");
    row(SQ::Convection, u"h", u"h", [](const SR& s) { return s.h; }, "W/(m²·K)");
    t.streams.end()[-1].innerName = QStringLiteral("h_i");
    t.streams.end()[-1].annulusName = QStringLiteral("h_o");
    row(SQ::FlowArea, u"A_c", u"A_c", [](const SR& s) { return s.hydraulics.A_c; }, "m²");
    row(SQ::VolumeFlow, u"Q", u"Q", [](const SR& s) { return s.hydraulics.Q; }, "m³/s");
    row(SQ::PressureDropFriction, u"f_ΔP", u"f_ΔP", [](const SR& s) { return s.hydraulics.f; }, "");
    row(SQ::PressureDrop, u"ΔP", u"ΔP", [](const SR& s) { return s.hydraulics.dP; }, "Pa");
    row(SQ::PumpingPower, u"P_pump", u"P_pump", [](const SR& s) { return s.hydraulics.power; }, "W");

    const auto term = [&](const char16_t* symbol, const char16_t* copied, const thermal::Term& value) {
        t.resistances.push_back({QString::fromUtf16(symbol), QString::fromUtf16(copied), value.R, resistance});
    };
    term(u"1/(h_i·A_i)", u"1/(h_i·A_i)", r.R_hi);
    if (thermal::hasFouling(r.configuration))
        term(u"R_fi/A_i", u"R_fi/A_i", r.R_fi);
    if (thermal::hasWall(r.configuration))
        term(u"wall", u"ln(D_o₁/D_i₁)/(2π·k·L)", r.R_wall);
    const bool finned = r.bundle.fins > 0;
    if (thermal::hasFouling(r.configuration)) {
        if (finned)
            term(u"R_fo/(η_o·A_t)", u"R_fo/(η_o·A_t)", r.R_fo);
        else
            term(u"R_fo/A_o", u"R_fo/A_o", r.R_fo);
    }
    if (finned)
        term(u"1/(η_o·h_o·A_t)", u"1/(η_o·h_o·A_t)", r.R_ho);
    else
        term(u"1/(h_o·A_o)", u"1/(h_o·A_o)", r.R_ho);
    t.overall = {
        {QStringLiteral("R"), QStringLiteral("R"), r.R, resistance},
        {QStringLiteral("Ui"), QStringLiteral("Ui"), r.Ui, heat, true},
        {QStringLiteral("Uo"), QStringLiteral("Uo"), r.Uo, heat, true},
        {QStringLiteral("UA"), QStringLiteral("UA"), r.UA, QStringLiteral("W/K")},
        {QStringLiteral("L"), QStringLiteral("heated length L"), r.L, QStringLiteral("m")},
        {QStringLiteral("q"), heatFlowName(r.q), std::abs(r.q), QStringLiteral("W")},
    };
    // Several tubes or finned ones: the bundle, and the annulus's surface around it.
    if (!r.bundle.bare()) {
        const QString m2 = QStringLiteral("m²");
        t.overall.push_back({QStringLiteral("D_e"), QStringLiteral("annulus equivalent diameter D_e"), r.D_e,
                             QStringLiteral("m")});
        if (finned) {
            t.overall.push_back({QStringLiteral("η_f"), QStringLiteral("fin efficiency η_f"), r.fin_efficiency, {}});
            t.overall.push_back(
                {QStringLiteral("η_o"), QStringLiteral("surface efficiency η_o"), r.surface_efficiency, {}});
            t.overall.push_back({QStringLiteral("A_f"), QStringLiteral("fins' area A_f"), r.A_fins, m2});
        }
        t.overall.push_back({QStringLiteral("A_t"), QStringLiteral("total outer area A_t"), r.A_total, m2});
        t.overall.push_back({QStringLiteral("A_i"), QStringLiteral("tubes' bores A_i"), r.A_i, m2});
    }
    showAllIn(t.streams, units);
    showAllIn(t.resistances, units);
    showAllIn(t.overall, units);
    return t;
}

std::vector<DetailRow> detailsRows(const RefinedTable& table, const thermal::RefinedRoad& road,
                                   const thermal::StreamsTexts& streams, thermal::UnitSystem units)
{
    std::vector<DetailRow> rows;
    const auto row = [&](const QString& a, const QString& b, const QString& c = {}) {
        rows.push_back({{a, b, c}, DetailRow::Plain});
    };
    const auto heading = [&](const QString& text) { rows.push_back({{text}, DetailRow::Heading}); };
    rows.push_back({{QStringLiteral("Calculation details")}, DetailRow::Title});
    heading(QStringLiteral("model: ") + utf8(thermal::text(road.model)));
    // A fluid's name is too wide for a column of its own: a line each, across.
    for (const Stream s : {Stream::Inner, Stream::Annulus})
        heading(name(s) + QStringLiteral(": ") + fluidText(streams[s], units));
    if (!road.bundle.bare())
        heading(QStringLiteral("bundle: ") + QString::fromStdString(thermal::summary(road.bundle)));
    rows.push_back({{{}, name(Stream::Inner), name(Stream::Annulus)}, DetailRow::Plain, true});
    for (const StreamRow& s : table.streams) {
        // The wall's properties in the bulk's units, named once there: beside each they would
        // widen the column past the panel.
        const bool named = !s.unit.isEmpty() && s.quantity != StreamQuantity::WallProperty;
        row(named ? QStringLiteral("%1 (%2)").arg(s.symbol, s.unit) : s.symbol, written(s.inner), written(s.annulus));
        if (s.quantity == StreamQuantity::Convection)
            for (const Stream st : {Stream::Inner, Stream::Annulus})
                heading(utf8(road[st].correlation));
    }
    for (const Quantity& q : table.resistances) {
        row(q.symbol, withUnit(q), q.value ? written(100 * *q.value / road.R) + QStringLiteral(" %") : QString());
        if (q.symbol != QLatin1String("wall"))
            continue;
        if (road.material == thermal::defaultMaterial) {
            row({}, wallLine(units));
        } else {
            // The material's k at the metal's mean temperature, and where it was taken.
            const thermal::Quantity k = thermal::Quantity::Conductivity, T = thermal::Quantity::Temperature;
            row({}, QStringLiteral("k_wall = %1 %2")
                        .arg(significant(thermal::fromSI(k, units, road.k_wall)), utf8(thermal::unitText(k, units))));
            row({}, QStringLiteral("%1 at %2 %3")
                        .arg(utf8(thermal::entry(road.material).text),
                             significant(thermal::fromSI(T, units, road.T_metal)), utf8(thermal::unitText(T, units))));
        }
    }
    for (const Quantity& q : table.overall) {
        row(q.symbol, withUnit(q));
        if (q.symbol == QLatin1String("q"))
            row({}, heatFlowDirection(road.q));
    }
    heading(QStringLiteral("every area uses π = 3.14159…"));
    return rows;
}

QString copyText(const RefinedTable& table, const thermal::RefinedRoad& road, const thermal::InputTexts& inputs,
                 thermal::UnitSystem units, const std::vector<thermal::TypedNumber>& typed)
{
    QStringList lines;
    const auto line = [&](const QString& name, const QString& valueWithUnit) {
        lines << QStringLiteral("%1 = %2").arg(name, valueWithUnit);
    };
    const int configuration = road.configuration;
    line(QStringLiteral("model"), utf8(thermal::text(road.model)));
    line(QStringLiteral("configuration"), utf8(thermal::configurationTexts[configuration - 1]));
    // The tube's material where it is not the default, which every case before it took.
    const bool material = road.material != thermal::defaultMaterial;
    if (material)
        line(QStringLiteral("material"), utf8(thermal::entry(road.material).text));
    const thermal::Marks unread = thermal::unreadFields(inputs.streams);
    for (const Field f : thermal::fieldsRead(configuration))
        if (!(unread & thermal::bit(f)))
            line(utf8(thermal::fieldLabel(configuration, f)), fieldValue(road.number[static_cast<int>(f)], f, units));
    // The bundle's inputs that were read, as typed.
    if (!thermal::isBare(inputs.bundle)) {
        const thermal::BundleTexts& b = inputs.bundle;
        const std::string* const texts[] = {&b.tubes, &b.fins, &b.fin_height, &b.fin_thickness};
        for (int i = 0; i < (b.fins == "0" ? 2 : thermal::bundleInputCount); ++i)
            line(utf8(thermal::captionOf(thermal::inputId(thermal::BundleInput(i)))), utf8(*texts[i]));
    }
    // Each stream's own inputs that were read, as typed.
    for (const Stream s : {Stream::Inner, Stream::Annulus}) {
        const thermal::StreamTexts& texts = inputs.streams[s];
        for (int n = 0; n < thermal::streamInputCount; ++n) {
            const auto i = static_cast<thermal::StreamInput>(n);
            if (thermal::reads(texts, i)) {
                const thermal::Quantity q = thermal::quantityOf(thermal::inputId({s, i}));
                line(name(s) + QLatin1Char(' ')
                         + utf8(thermal::captionIn(thermal::streamInputLabel(i), q, units)),
                     utf8(thermal::convertText(q, thermal::UnitSystem::SI, units, texts[i])));
            }
        }
    }
    for (const bool inner : {true, false}) {
        const Stream stream = inner ? Stream::Inner : Stream::Annulus;
        for (const StreamRow& s : table.streams) {
            const QString value = written(inner ? s.inner : s.annulus);
            line(name(stream) + QLatin1Char(' ') + (inner ? s.innerName : s.annulusName),
                 s.unit.isEmpty() ? value : value + QLatin1Char(' ') + s.unit);
            if (s.quantity == StreamQuantity::Nusselt)
                line(name(stream) + QStringLiteral(" correlation"), utf8(road[stream].correlation));
        }
    }
    for (const Quantity& q : table.resistances)
        line(q.name, withUnit(q) + QStringLiteral(" (%1 %)").arg(q.value ? written(100 * *q.value / road.R) : QStringLiteral("—")));
    if (material && thermal::hasWall(configuration)) {
        const auto inUnits = [units](thermal::Quantity q, double x) {
            return exact(thermal::fromSI(q, units, x)) + QLatin1Char(' ') + utf8Text(thermal::unitText(q, units));
        };
        line(QStringLiteral("k_wall"), inUnits(thermal::Quantity::Conductivity, road.k_wall));
        line(QStringLiteral("T_metal"), inUnits(thermal::Quantity::Temperature, road.T_metal));
    }
    for (const Quantity& q : table.overall)
        line(q.name, withUnit(q, true));
    line(QStringLiteral("π"), exact(std::numbers::pi));
    noteLines(lines, road.notes, units, typed);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace form
