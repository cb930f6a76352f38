#include "form/details.h"

#include "thermal/number.h"
#include "thermal/stream.h"
#include "thermal/sweep.h"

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

} // namespace

RoadTable roadTable(const thermal::Road& r, int configuration)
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
    return t;
}

std::vector<DetailRow> detailsRows(const thermal::Road& road, int configuration)
{
    return detailsRows(roadTable(road, configuration), road);
}

std::vector<DetailRow> detailsRows(const RoadTable& table, const thermal::Road& road)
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
            row({}, QStringLiteral("k = %1 W/(m·K)").arg(thermal::wallConductivity));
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

QString copyText(const RoadTable& table, const thermal::Road& road, int configuration, const QString& fluid)
{
    QStringList lines;
    const auto line = [&](const QString& name, const QString& valueWithUnit) {
        lines << QStringLiteral("%1 = %2").arg(name, valueWithUnit);
    };
    line(QStringLiteral("fluid"), fluid);
    line(QStringLiteral("configuration"), QString::fromUtf8(thermal::configurationTexts[configuration - 1].data()));
    for (const Field f : thermal::fieldsRead(configuration))
        line(QString::fromUtf8(thermal::fieldLabel(configuration, f)),
             exact(road.number[static_cast<int>(f)]) + QLatin1Char(' ') + QString::fromUtf8(thermal::fieldUnit(f)));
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
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace form
