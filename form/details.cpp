#include "form/details.h"

#include "thermal/number.h"

#include <charconv>
#include <cmath>

namespace form {
namespace {

using thermal::Field;

QString superscript(int exponent)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text = QString::number(std::abs(exponent));
    for (QChar& c : text)
        c = QChar(digits[c.unicode() - '0']);
    return (exponent < 0 ? QStringLiteral("⁻") : QString()) + text;
}

// The number a field held, in its shortest exact form ("0.05", "1e-05").
QString exact(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

struct InputLine {
    Field field;
    const char* unit;
};

// The inputs each configuration reads, in form order, with their units.
std::vector<InputLine> inputLines(int configuration)
{
    std::vector<InputLine> lines{{Field::L_i, "m"},    {Field::L_o, "m"},    {Field::e_i, "mm"},
                                 {Field::e_o, "mm"},   {Field::T_bi, "°C"},  {Field::T_bo, "°C"},
                                 {Field::v_i, "m/s"},  {Field::v_o, "m/s"},  {Field::e1, "mm"},
                                 {Field::e2, "mm"}};
    if (thermal::hasWall(configuration))
        lines.push_back({Field::e3, "mm"});
    if (thermal::hasFouling(configuration)) {
        lines.push_back({Field::e7, "m²K/W"});
        lines.push_back({Field::e8, "m²K/W"});
    }
    return lines;
}

QString label(int configuration, Field f)
{
    const std::string_view text = thermal::fieldLabel(configuration, f);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

QString regimeName(thermal::Regime regime)
{
    switch (regime) {
    case thermal::Regime::Laminar: return QStringLiteral("laminar");
    case thermal::Regime::Transitional: return QStringLiteral("transitional (Gnielinski)");
    case thermal::Regime::Turbulent: return QStringLiteral("turbulent (Dittus–Boelter)");
    }
    return {};
}

double shareOfR(const thermal::Road& road, double term) { return 100 * term / road.R; }

std::vector<Quantity> roadQuantities(const thermal::Road& r, int configuration)
{
    const QString heat = QStringLiteral("W/(m²·K)");
    const QString inner = QStringLiteral("Inner tube"), annulus = QStringLiteral("Annulus");
    const QString resistances = QStringLiteral("Resistances");
    const QString fluid = QStringLiteral("Fluid"), overall = QStringLiteral("Overall");
    const double v_i = r.number[static_cast<int>(Field::v_i)];
    const double v_o = r.number[static_cast<int>(Field::v_o)];
    std::vector<Quantity> q{
        {fluid, QStringLiteral("T_film"), r.props.T_film, QStringLiteral("°C")},
        {fluid, QStringLiteral("density ρ"), r.props.density, QStringLiteral("kg/m³")},
        {fluid, QStringLiteral("viscosity μ"), r.props.dynamic_vis, QStringLiteral("Pa·s")},
        {fluid, QStringLiteral("specific heat c_p"), r.props.Sp_heat, QStringLiteral("J/(kg·K)")},
        {fluid, QStringLiteral("conductivity k"), r.props.th_cond, QStringLiteral("W/(m·K)")},
        {fluid, QStringLiteral("Prandtl number Pr"), r.props.prno, {}},
        {inner, QStringLiteral("v_i"), v_i, QStringLiteral("m/s")},
        {inner, QStringLiteral("D"), r.number[static_cast<int>(Field::e1)] / 1000, QStringLiteral("m")},
        {inner, QStringLiteral("Re"), r.rex, {}},
        {inner, QStringLiteral("f"), r.f, {}},
        {inner, QStringLiteral("Nu"), r.Nu, {}},
        {inner, QStringLiteral("h_i"), r.hi, heat},
        {annulus, QStringLiteral("v_o"), v_o, QStringLiteral("m/s")},
        {annulus, QStringLiteral("D_h"), r.s, QStringLiteral("m")},
        {annulus, QStringLiteral("Re"), r.rex1, {}},
        {annulus, QStringLiteral("f"), r.f1, {}},
        {annulus, QStringLiteral("Nu"), r.Nu1, {}},
        {annulus, QStringLiteral("h_o"), r.ho, heat},
        {resistances, QStringLiteral("1/(h_i·A_i)"), r.R_hi, QStringLiteral("K/W")},
        {resistances, QStringLiteral("1/(h_o·A_o)"), r.R_ho, QStringLiteral("K/W")},
    };
    if (thermal::hasWall(configuration))
        q.push_back({resistances, QStringLiteral("ln(D_o₁/D_i₁)/(2π·k·L_i)"), r.R_wall, QStringLiteral("K/W")});
    if (thermal::hasFouling(configuration)) {
        q.push_back({resistances, QStringLiteral("R_fi/A_i"), r.R_fi, QStringLiteral("K/W")});
        q.push_back({resistances, QStringLiteral("R_fo/A_o"), r.R_fo, QStringLiteral("K/W")});
    }
    q.push_back({overall, QStringLiteral("R"), r.R, QStringLiteral("K/W")});
    q.push_back({overall, QStringLiteral("Ui"), r.Ui, heat});
    q.push_back({overall, QStringLiteral("Uo"), r.Uo, heat});
    return q;
}

std::vector<DetailRow> detailsRows(const thermal::Road& road, int configuration)
{
    const std::vector<Quantity> all = roadQuantities(road, configuration);
    const auto group = [&](const QString& name) {
        std::vector<const Quantity*> found;
        for (const Quantity& q : all)
            if (q.group == name)
                found.push_back(&q);
        return found;
    };
    const auto withUnit = [](const Quantity* q) {
        return q->unit.isEmpty() ? significant(q->value) : significant(q->value) + QLatin1Char(' ') + q->unit;
    };
    // Three columns, so that the two streams stand side by side and the panel stays short
    // enough for the column beside the schematic and the formulas.
    std::vector<DetailRow> rows;
    const auto row = [&](const QString& a, const QString& b, const QString& c = {}) {
        rows.push_back({{a, b, c}, DetailRow::Plain});
    };
    rows.push_back({{QStringLiteral("Calculation details")}, DetailRow::Title});
    for (const Quantity* q : group(QStringLiteral("Fluid")))
        row(q->name.section(QLatin1Char(' '), -1), withUnit(q)); // the symbol: "ρ", "c_p"
    row({}, QStringLiteral("inner tube"), QStringLiteral("annulus"));
    const auto inner = group(QStringLiteral("Inner tube"));
    const auto annulus = group(QStringLiteral("Annulus"));
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // Both streams list the same quantities; the row is named by the symbol without its
        // stream subscript.
        QString name = inner[i]->name;
        if (name.startsWith(QLatin1String("h_")) || name.startsWith(QLatin1String("v_")))
            name.truncate(1);
        if (!inner[i]->unit.isEmpty())
            name += QStringLiteral(" (%1)").arg(inner[i]->unit);
        row(name, significant(inner[i]->value), significant(annulus[i]->value));
    }
    rows.push_back({{QStringLiteral("inner: ") + regimeName(road.regime)}, DetailRow::Heading});
    rows.push_back({{QStringLiteral("annulus: ") + regimeName(road.regime1)}, DetailRow::Heading});
    for (const Quantity* q : group(QStringLiteral("Resistances")))
        row(q->name.startsWith(QLatin1String("ln")) ? QStringLiteral("wall") : q->name, withUnit(q),
            significant(shareOfR(road, q->value)) + QStringLiteral(" %"));
    for (const Quantity* q : group(QStringLiteral("Overall")))
        row(q->name, withUnit(q));
    return rows;
}

QString copyText(const thermal::Road& road, int configuration, const QString& fluid)
{
    QStringList lines;
    lines << QStringLiteral("fluid = %1").arg(fluid);
    lines << QStringLiteral("configuration = %1")
                 .arg(QString::fromUtf8(thermal::configurationTexts[configuration - 1].data()));
    for (const InputLine& in : inputLines(configuration))
        lines << QStringLiteral("%1 = %2 %3")
                     .arg(label(configuration, in.field), exact(road.number[static_cast<int>(in.field)]),
                          QString::fromUtf8(in.unit));
    for (const Quantity& q : roadQuantities(road, configuration)) {
        QString name = q.name;
        if (q.group == QLatin1String("Inner tube") || q.group == QLatin1String("Annulus"))
            name = q.group.toLower() + QLatin1Char(' ') + name;
        // Ui and Uo as the results show them; everything else to four significant digits.
        const QString value = q.name == QLatin1String("Ui") || q.name == QLatin1String("Uo")
                                  ? QString::fromStdString(thermal::shownText(q.value))
                                  : significant(q.value);
        lines << (QStringLiteral("%1 = %2 %3").arg(name, value, q.unit)).trimmed();
        if (q.name == QLatin1String("Re"))
            lines << QStringLiteral("%1 regime = %2")
                         .arg(q.group.toLower(), regimeName(q.group == QLatin1String("Inner tube")
                                                                ? road.regime : road.regime1));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace form
