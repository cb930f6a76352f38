#include "thermal/overall.h"

#include "thermal/checked.h"
#include "thermal/inputs.h"
#include "thermal/number.h"

#include <cmath>

#include <string>

namespace thermal {
namespace {

// What the user sees beside each field: the thick-wall forms (1, 2) name six diameters and
// thicknesses, as the fields' captions in the list of inputs do (inputs.h); the thin-wall forms
// (3, 4) one diameter per tube.
constexpr std::array<std::string_view, fieldCount> thinLabels{
    "L_i", "L_o", "ε_i", "ε_o", "T_bi", "T_bo", "v_i", "v_o",
    "D₁", "D₂", "D_o₁ = D_i₁", "D_o₂ = D_i₂", "t₁", "t₂", "R_fi", "R_fo",
};

constexpr Marks firstStage = bit(Field::L_i) | bit(Field::L_o) | bit(Field::e_i)
                                     | bit(Field::e_o) | bit(Field::T_bi) | bit(Field::T_bo)
                                     | bit(Field::v_i) | bit(Field::v_o);
constexpr Marks fouling = bit(Field::e7) | bit(Field::e8);

constexpr Marks readMask(int configuration)
{
    Marks mask = firstStage | bit(Field::e1) | bit(Field::e2);
    if (hasWall(configuration))
        mask |= bit(Field::e3);
    if (hasFouling(configuration))
        mask |= fouling;
    return mask;
}

[[noreturn]] void fail(std::string message, Marks fields)
{
    throw Failure(message, fields);
}

} // namespace

std::string_view fieldName(Field f) { return nameOf(inputId(f)); }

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
    return hasWall(configuration) ? captionOf(inputId(f)) : thinLabels[static_cast<std::size_t>(f)];
}

bool reads(int configuration, Field f) { return (readMask(configuration) & bit(f)) != 0; }

std::vector<Field> fieldsRead(int configuration)
{
    std::vector<Field> fields;
    for (int i = 0; i < fieldCount; ++i)
        if (reads(configuration, Field(i)))
            fields.push_back(Field(i));
    return fields;
}

Inputs InputTexts::view() const
{
    Inputs in;
    in.configuration = configuration;
    in.fluid = fluid;
    for (std::size_t i = 0; i < text.size(); ++i)
        in.text[i] = text[i];
    in.material = material;
    return in;
}

bool sameCalculation(const InputTexts& a, const InputTexts& b)
{
    if (a.model != b.model || a.configuration != b.configuration)
        return false;
    Marks unread;
    if (a.model == Model::Classic) {
        if (a.fluid != b.fluid)
            return false;
    } else {
        if (a.material != b.material)
            return false;
        // The flow and the fluid are always read, so the same texts there mean the same inputs
        // are read of both.
        for (Stream s : {Stream::Inner, Stream::Annulus})
            for (int i = 0; i < streamInputCount; ++i)
                if (reads(a.streams[s], StreamInput(i)) && a.streams[s][StreamInput(i)] != b.streams[s][StreamInput(i)])
                    return false;
        unread = unreadFields(a.streams);
        if (!sameBundle(a.bundle, b.bundle))
            return false;
    }
    for (int i = 0; i < fieldCount; ++i)
        if (reads(a.configuration, Field(i)) && !(unread & bit(Field(i))) && a.text[i] != b.text[i])
            return false;
    return true;
}

Numbers readNumbers(const Inputs& in, Marks unread)
{
    const int config = in.configuration;
    if (config < 1 || config > 4)
        fail("unknown configuration " + std::to_string(config), 0);
    // Every field this configuration needs, in the order the user fills them in.
    Numbers value{};
    const Marks mask = readMask(config) & ~unread;
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        if (!(mask & bit(field)))
            continue;
        try {
            value[static_cast<std::size_t>(i)] = readNumber(in[field]);
            // Taken to SI from the number read: the same double its shortest text in SI reads as.
            if (in.units != UnitSystem::SI)
                value[static_cast<std::size_t>(i)] =
                    toSI(quantityOf(inputId(field)), in.units, value[static_cast<std::size_t>(i)]);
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
    const auto label = [&](Field f) { return std::string(fieldLabel(config, f)); };

    // A length or diameter beyond the largest double (typed "1e309", or a field of a million
    // digits) reads as infinite, and nan as itself: no pipe has either, and they would carry inf,
    // 0 and nan into every result. Other inputs that are not finite carry on (failure.h).
    for (const Field f : {Field::L_i, Field::L_o, Field::e1, Field::e2, Field::e3})
        if (reads(config, f) && !std::isfinite(v(f)))
            fail(label(f) + " = " + sixDigits(v(f)) + " " + std::string(fieldUnit(f)) + ": a "
                     + (f == Field::L_i || f == Field::L_o ? "length" : "diameter")
                     + " must be a finite number",
                 bit(f));

    Road r{};
    r.number = value;
    // Diameters are typed in mm. The areas take π as 3.14, as the program always has: the
    // results must stay the same to the last digit.
    r.Ai = 3.14 * e1 / 1000 * L_i;
    r.Ao = 3.14 * (wall ? e3 : e1) / 1000 * L_o;
    // Finite lengths and diameters whose product overflows.
    if (!std::isfinite(r.Ai))
        fail("the inner area A_i = π·" + label(Field::e1) + "·L_i is not finite", bit(Field::L_i) | bit(Field::e1));
    if (!std::isfinite(r.Ao))
        fail("the outer area A_o = π·" + label(outerOfInner) + "·L_o is not finite",
             bit(Field::L_o) | bit(outerOfInner));
    r.s = e2 / 1000 - (wall ? e3 : e1) / 1000;

    r.props = properties(fluid, v(Field::T_bi), v(Field::T_bo));
    const Properties& p = r.props;
    const double D = e1 / 1000;
    r.rex = reynolds(p.density, v_i, D, p.dynamic_vis);
    r.rex1 = reynolds(p.density, v_o, r.s, p.dynamic_vis);

    // A friction factor without a value: a diameter or annulus width that is not positive is
    // what the user should mend first, then a zero velocity (Re = 0); otherwise the step is named
    // with all the stream's inputs marked.
    const Marks innerFields = bit(Field::v_i) | bit(Field::e_i) | bit(Field::e1);
    r.f = friction(r.rex, e_i / 1000, D, [&](FrictionStep step) {
        if (D <= 0)
            return Failure("the inner diameter " + label(Field::e1) + " is zero or negative", bit(Field::e1));
        if (step == FrictionStep::ZeroReynolds && v_i == 0)
            return Failure("a zero inner velocity v_i gives a Reynolds number of zero", bit(Field::v_i));
        return Failure(std::string("inner tube: ") + describe(step), innerFields);
    });
    const Marks widthFields = bit(Field::e2) | bit(outerOfInner);
    const Marks annulusFields = bit(Field::v_o) | bit(Field::e_o) | widthFields;
    r.f1 = friction(r.rex1, e_o / 1000, r.s, [&](FrictionStep step) {
        if (r.s <= 0)
            return Failure("the annulus width " + label(Field::e2) + " − " + label(outerOfInner)
                               + " is zero or negative",
                           widthFields);
        if (step == FrictionStep::ZeroReynolds && v_o == 0)
            return Failure("a zero outer velocity v_o gives a Reynolds number of zero", bit(Field::v_o));
        return Failure(std::string("annulus: ") + describe(step), annulusFields);
    });
    r.regime = regime(r.rex);
    r.regime1 = regime(r.rex1);

    const Convection c = solve2(r.rex, r.rex1, r.f, r.f1, p.th_cond, p.prno, D, r.s, bit(Field::e1), widthFields);
    r.hi = c.hi;
    r.ho = c.ho;
    r.Nu = c.Nu;
    r.Nu1 = c.Nu1;

    // The resistances in series, added in this order.
    r.R_hi = checked::divide(1, r.hi * r.Ai, [&] {
        if (r.Ai == 0)
            return Failure("the inner area A_i is zero: L_i is zero", bit(Field::L_i));
        return Failure("the inner convection term 1/(h_i·A_i) divides by zero");
    });
    r.R_ho = checked::divide(1, r.ho * r.Ao, [&] {
        if (r.Ao == 0 && L_o == 0)
            return Failure("the outer area A_o is zero: L_o is zero", bit(Field::L_o));
        if (r.Ao == 0)
            return Failure("the outer area A_o is zero: " + label(outerOfInner) + " is zero", bit(outerOfInner));
        return Failure("the annulus convection term 1/(h_o·A_o) divides by zero");
    });
    r.R = r.R_hi + r.R_ho;
    if (wall) {
        // Conduction through the inner tube's wall; 376.8 = 2·π·k with π = 3.14 and the tube
        // wall's k = wallConductivity, 60 W/(m·K) (carbon steel). The diameter ratio comes straight from
        // the fields, both in mm.
        const Marks wallFields = bit(Field::e1) | bit(Field::e3) | bit(Field::L_i);
        const Why noLog{"the wall term ln(D_o₁/D_i₁) has no value: D_o₁/D_i₁ is zero or negative", wallFields};
        r.R_wall = checked::divide(checked::ln(checked::divide(e3, e1, noLog), noLog), 376.8 * L_i,
                                   Why{"the wall term divides by zero: L_i is zero", wallFields});
        r.R = r.R + r.R_wall;
    }
    if (hasFouling(config)) {
        r.R_fi = checked::divide(e7, r.Ai, Why{"the inner area A_i is zero", bit(Field::L_i) | bit(Field::e1)});
        r.R_fo = checked::divide(e8, r.Ao, Why{"the outer area A_o is zero", bit(Field::L_o) | bit(outerOfInner)});
        r.R = r.R + r.R_fi + r.R_fo;
    }
    // R can only be zero where a negative fouling resistance cancels the rest.
    const Why noR{"the total resistance R is zero", hasFouling(config) ? fouling : 0u};
    r.Ui = checked::divide(1, r.R * r.Ai, noR);
    r.Uo = checked::divide(1, r.R * r.Ao, noR);
    return r;
}

} // namespace thermal
