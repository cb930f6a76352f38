#include "thermal/overall.h"

#include "thermal/checked.h"
#include "thermal/number.h"

#include <string>

namespace thermal {
namespace {

constexpr std::array<std::string_view, fieldCount> names{
    "L_i", "L_o", "e_i", "e_o", "T_bi", "T_bo", "v_i", "v_o",
    "e1",  "e2",  "e3",  "e4",  "e5",   "e6",   "e7",  "e8",
};

// What the user sees beside each field: the thick-wall forms (1, 2) name six diameters and
// thicknesses, the thin-wall forms (3, 4) one diameter per tube.
constexpr std::array<std::string_view, fieldCount> thickLabels{
    "L_i",  "L_o",  "ε_i", "ε_o", "T_bi", "T_bo", "v_i",  "v_o",
    "D_i₁", "D_i₂", "D_o₁", "D_o₂", "t₁", "t₂", "R_fi", "R_fo",
};
constexpr std::array<std::string_view, fieldCount> thinLabels{
    "L_i", "L_o", "ε_i", "ε_o", "T_bi", "T_bo", "v_i", "v_o",
    "D₁", "D₂", "D_o₁ = D_i₁", "D_o₂ = D_i₂", "t₁", "t₂", "R_fi", "R_fo",
};

constexpr std::uint32_t firstStage = bit(Field::L_i) | bit(Field::L_o) | bit(Field::e_i)
                                     | bit(Field::e_o) | bit(Field::T_bi) | bit(Field::T_bo)
                                     | bit(Field::v_i) | bit(Field::v_o);
constexpr std::uint32_t fouling = bit(Field::e7) | bit(Field::e8);

constexpr std::uint32_t readMask(int configuration)
{
    std::uint32_t mask = firstStage | bit(Field::e1) | bit(Field::e2);
    if (hasWall(configuration))
        mask |= bit(Field::e3);
    if (hasFouling(configuration))
        mask |= fouling;
    return mask;
}

[[noreturn]] void fail(std::string message, std::uint32_t fields)
{
    throw Failure(message, fields);
}

} // namespace

std::string_view fieldName(Field f) { return names[static_cast<std::size_t>(f)]; }

std::string_view fieldUnit(Field f)
{
    switch (f) {
    case Field::L_i:
    case Field::L_o: return "m";
    case Field::T_bi:
    case Field::T_bo: return "°C";
    case Field::v_i:
    case Field::v_o: return "m/s";
    case Field::e7:
    case Field::e8: return "m²K/W";
    default: return "mm"; // roughness heights, diameters and wall thicknesses
    }
}

std::string_view fieldLabel(int configuration, Field f)
{
    return (hasWall(configuration) ? thickLabels : thinLabels)[static_cast<std::size_t>(f)];
}

bool reads(int configuration, Field f) { return (readMask(configuration) & bit(f)) != 0; }

Inputs InputTexts::view() const
{
    Inputs in;
    in.configuration = configuration;
    in.fluid = fluid;
    for (std::size_t i = 0; i < text.size(); ++i)
        in.text[i] = text[i];
    return in;
}

Numbers readNumbers(const Inputs& in)
{
    const int config = in.configuration;
    if (config < 1 || config > 4)
        fail("unknown configuration " + std::to_string(config), 0);
    // Every field this configuration needs, in the order the user fills them in.
    Numbers value{};
    const std::uint32_t mask = readMask(config);
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        if (!(mask & bit(field)))
            continue;
        try {
            value[static_cast<std::size_t>(i)] = readNumber(in[field]);
        } catch (const Failure& e) {
            fail(std::string(fieldLabel(config, field)) + ": " + e.what(), bit(field));
        }
    }
    return value;
}

Road calculate(const Inputs& in) { return calculate(in.configuration, in.fluid, readNumbers(in)); }

Road calculate(int config, std::string_view fluid, const Numbers& value)
{
    if (config < 1 || config > 4)
        fail("unknown configuration " + std::to_string(config), 0);
    const auto v = [&](Field f) { return value[static_cast<std::size_t>(f)]; };
    const double L_i = v(Field::L_i), L_o = v(Field::L_o);
    const double e_i = v(Field::e_i), e_o = v(Field::e_o);
    const double v_i = v(Field::v_i), v_o = v(Field::v_o);
    const double e1 = v(Field::e1), e2 = v(Field::e2), e3 = v(Field::e3);
    const double e7 = v(Field::e7), e8 = v(Field::e8);
    const bool wall = hasWall(config);
    // The field that holds the inner tube's outer diameter: D_o1 in the thick-wall forms, the one
    // diameter D1 in the thin-wall forms.
    const Field outerOfInner = wall ? Field::e3 : Field::e1;
    const std::uint32_t temperatures = bit(Field::T_bi) | bit(Field::T_bo);

    Road r{};
    r.number = value;
    // Diameters are typed in mm; π is taken as 3.14 throughout, as in the formula pictures.
    r.Ai = 3.14 * e1 / 1000 * L_i;
    r.Ao = 3.14 * (wall ? e3 : e1) / 1000 * L_o;
    r.s = e2 / 1000 - (wall ? e3 : e1) / 1000;

    try {
        r.props = properties(fluid, v(Field::T_bi), v(Field::T_bo));
    } catch (const Failure& e) {
        fail(e.what(), temperatures);
    }
    const Properties& p = r.props;
    const double D = e1 / 1000;

    try {
        r.rex = reynolds(p.density, v_i, D, p.dynamic_vis);
        r.rex1 = reynolds(p.density, v_o, r.s, p.dynamic_vis);
    } catch (const Failure& e) {
        fail(e.what(), temperatures);
    }

    try {
        r.f = friction(r.rex, e_i / 1000, D);
    } catch (const Failure& e) {
        if (D <= 0)
            fail(std::string("the inner diameter ") + std::string(fieldLabel(config, Field::e1))
                     + " is zero or negative",
                 bit(Field::e1));
        if (v_i == 0)
            fail("a zero inner velocity v_i gives a Reynolds number of zero", bit(Field::v_i));
        fail(std::string("inner tube: ") + e.what(), bit(Field::v_i) | bit(Field::e_i) | bit(Field::e1));
    }
    try {
        r.f1 = friction(r.rex1, e_o / 1000, r.s);
    } catch (const Failure& e) {
        if (r.s <= 0)
            fail(std::string("the annulus width ") + std::string(fieldLabel(config, Field::e2))
                     + " − " + std::string(fieldLabel(config, outerOfInner))
                     + " is zero or negative",
                 bit(Field::e2) | bit(outerOfInner));
        if (v_o == 0)
            fail("a zero outer velocity v_o gives a Reynolds number of zero", bit(Field::v_o));
        fail(std::string("annulus: ") + e.what(),
             bit(Field::v_o) | bit(Field::e_o) | bit(Field::e2) | bit(outerOfInner));
    }
    r.regime = regime(r.rex);
    r.regime1 = regime(r.rex1);

    try {
        const Convection c = convection(r.rex, r.rex1, r.f, r.f1, p.th_cond, p.prno, D, r.s);
        r.Nu = c.Nu;
        r.Nu1 = c.Nu1;
        r.hi = c.hi;
        r.ho = c.ho;
    } catch (const Failure& e) {
        fail(e.what(), temperatures);
    }

    // The resistances in series, added in this order.
    try {
        r.R_hi = checked::divide(1, r.hi * r.Ai, "the inner convection term 1/(h_i·A_i) divides by zero");
    } catch (const Failure&) {
        if (r.Ai == 0)
            fail("the inner area A_i is zero: L_i is zero", bit(Field::L_i));
        throw;
    }
    try {
        r.R_ho = checked::divide(1, r.ho * r.Ao, "the annulus convection term 1/(h_o·A_o) divides by zero");
    } catch (const Failure&) {
        if (r.Ao == 0 && L_o == 0)
            fail("the outer area A_o is zero: L_o is zero", bit(Field::L_o));
        if (r.Ao == 0)
            fail("the outer area A_o is zero: " + std::string(fieldLabel(config, outerOfInner))
                     + " is zero",
                 bit(outerOfInner));
        throw;
    }
    r.R = r.R_hi + r.R_ho;
    if (wall) {
        // Conduction through the inner tube's wall; 376.8 = 2·π·k with π = 3.14 and a tube wall
        // conductivity of k = 60 W/(m·K) (carbon steel). The diameter ratio comes straight from
        // the fields, both in mm.
        const char* noLog = "the wall term ln(D_o₁/D_i₁) has no value: D_o₁/D_i₁ is zero or negative";
        try {
            r.R_wall = checked::divide(
                checked::ln(checked::divide(e3, e1, noLog), noLog), 376.8 * L_i,
                "the wall term divides by zero: L_i is zero");
        } catch (const Failure& e) {
            fail(e.what(), bit(Field::e1) | bit(Field::e3) | bit(Field::L_i));
        }
        r.R = r.R + r.R_wall;
    }
    if (hasFouling(config)) {
        r.R_fi = checked::divide(e7, r.Ai, "the inner area A_i is zero");
        r.R_fo = checked::divide(e8, r.Ao, "the outer area A_o is zero");
        r.R = r.R + r.R_fi + r.R_fo;
    }
    try {
        r.Ui = checked::divide(1, r.R * r.Ai, "the total resistance R is zero");
        r.Uo = checked::divide(1, r.R * r.Ao, "the total resistance R is zero");
    } catch (const Failure& e) {
        fail(e.what(), hasFouling(config) ? fouling : 0);
    }
    return r;
}

} // namespace thermal
