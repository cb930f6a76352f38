#include "thermal/refined.h"

#include "thermal/correlations.h"
#include "thermal/number.h"
#include "thermal/quoted.h"
#include "thermal/textbook.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

namespace thermal {
namespace {

namespace corr = correlations;
using fluids::Kind;

constexpr double pi = std::numbers::pi;

// The lowest Prandtl number Gnielinski's forms were fitted for.
constexpr double gnielinskiLowestPr = 0.1;

// The correlation each stream's Nu comes from, by stream, regime and entrance effects.
constexpr std::string_view correlationNames[2][3][2] = {
    {
        {"inner tube: laminar (Nu = 3.66, fully developed)",
         "inner tube: laminar (Hausen, developing over the heated length)"},
        {"inner tube: interpolated (Gnielinski 2013, between Re = 2300 and 10⁴)",
         "inner tube: interpolated (Gnielinski 2013, between Re = 2300 and 10⁴, entrance effects)"},
        {"inner tube: turbulent (Gnielinski, Haaland's f)",
         "inner tube: turbulent (Gnielinski, Haaland's f, entrance effects)"},
    },
    {
        {"annulus: laminar (3.66 + 1.2·a^−0.8, fully developed)",
         "annulus: laminar (VDI Heat Atlas G2, developing over the heated length)"},
        {"annulus: interpolated (Gnielinski 2013, between Re = 2300 and 10⁴)",
         "annulus: interpolated (Gnielinski 2013, between Re = 2300 and 10⁴, entrance effects)"},
        {"annulus: turbulent (Gnielinski 2009, annular gap)",
         "annulus: turbulent (Gnielinski 2009, annular gap, entrance effects)"},
    },
};

// The annulus around several tubes or finned ones: the concentric annulus's factors (Gnielinski
// 2009, VDI G2) were fitted on a plain gap and do not hold there, so it takes the round tube's
// forms at its hydraulic diameter D_h, h at its equivalent diameter D_e (Kakaç & Liu, ch. 7).
constexpr std::string_view bundleCorrelationNames[3][2] = {
    {"annulus: laminar (Nu = 3.66 of a round tube at D_h, fully developed)",
     "annulus: laminar (Hausen, a round tube's at D_h, developing over the heated length)"},
    {"annulus: interpolated (Gnielinski 2013, a round tube's at D_h, between Re = 2300 and 10⁴)",
     "annulus: interpolated (Gnielinski 2013, a round tube's at D_h, between Re = 2300 and 10⁴, entrance effects)"},
    {"annulus: turbulent (Gnielinski, a round tube's at D_h, Haaland's f)",
     "annulus: turbulent (Gnielinski, a round tube's at D_h, Haaland's f, entrance effects)"},
};
// Textbook's annulus takes Dittus–Boelter and Gnielinski 1976 at D_h already; laminar, the round
// tube's 3.66 in place of Incropera's Table 8.2 of the concentric annulus.
constexpr std::string_view textbookBundleLaminar = "annulus: laminar (Nu = 3.66 of a round tube at D_h, fully developed)";

std::size_t index(Stream s) { return static_cast<std::size_t>(s); }

[[noreturn]] void fail(const std::string& message, Marks fields)
{
    throw Failure(message, fields);
}

// "Inner mass flow (kg/s)": how a message names a stream's input, as its accessible name does.
std::string inputName(Stream s, StreamInput i)
{
    return std::string(s == Stream::Inner ? "Inner " : "Annulus ") + std::string(streamInputLabel(i));
}

// A temperature in °C with `decimals` decimals, a negative one with the minus sign "−", as the
// fluids' messages write it.
std::string celsius(double T, int decimals) {
    return withMinus(fixedText(T, decimals));
}

// What the road knows of one stream while it goes.
struct Side {
    Stream stream;
    const RefinedStream& in;
    StreamResult& out;
    Field temperature, velocity, roughness;
    double T_b;   // °C
    double A_c;   // flow area, m²
    double area;  // heat-transfer area, m²
    const char* name; // "Inner tube", "Annulus": how notes start
    // Textbook: the textbooks' correlations (textbook.h), n the Dittus–Boelter exponent.
    bool textbook = false;
    double n = 0;
    // The annulus around a bundle: the round tube's forms at D_h, h at D_heat = D_e.
    bool bundled = false;
    double D_heat = 0; // the diameter h = Nu·k/D takes: the stream's D but in a bundle's annulus
};

// The wall's correction of the stream's Nu: none in Textbook.
WallCorrection correction(const Side& side) {
    return side.textbook ? WallCorrection::None : side.in.medium.correction;
}

// The fields and inputs to look at when the fluid does not hold at the stream's temperature.
Marks fluidMarks(const Side& side)
{
    Marks marks = bit(side.temperature) | bit(side.stream, StreamInput::Fluid);
    if (side.in.medium.readsPressure)
        marks |= bit(side.stream, StreamInput::Pressure);
    if (side.in.medium.readsFraction)
        marks |= bit(side.stream, StreamInput::Fraction);
    return marks;
}

// A wall temperature outside the range the stream's fluid holds in is a failure that says where.
void checkWall(const Side& side, double T_w) {
    // The message's text is made only for a wall outside: a press checks both walls every time.
    const fluids::Range& range = side.in.medium.range;
    if (!range.above(T_w) && !range.below(T_w)) return;
    checkRange(side.stream, side.in.medium, T_w,
               "the " + std::string(streamKey(side.stream)) + " side of the wall is at",
               bit(Field::T_bi) | bit(Field::T_bo));
}

// The properties of the stream's fluid at a wall temperature inside its range.
fluids::State wallState(const Side& side, double T_w) {
    try {
        return side.in.medium.properties(T_w);
    } catch (const Failure& failure) {
        fail("the " + std::string(streamKey(side.stream)) + " side of the wall is at "
                 + celsius(T_w, 1) + " °C: " + failure.what(),
             bit(Field::T_bi) | bit(Field::T_bo));
    }
}

double wallFactor(WallCorrection c, const fluids::State& bulk, const fluids::State& wall)
{
    switch (c) {
    case WallCorrection::None: return 1;
    case WallCorrection::Liquid: return corr::liquidWallFactor(bulk.Pr, wall.Pr);
    case WallCorrection::Gas: return corr::gasWallFactor(bulk.T, wall.T);
    }
    return 1;
}

// The inner tube's Nu before K. `f10000` is Haaland's factor at Re = 10⁴, for the interpolation.
double tubeNusselt(Regime regime, double Re, double Pr, double f, double f10000, double D_over_L, bool entrance)
{
    const auto laminar = [&](double Re) { return entrance ? corr::hausen(Re, Pr, D_over_L) : corr::tubeLaminar; };
    const auto turbulent = [&](double Re, double f) {
        return corr::gnielinski(Re, Pr, f) * (entrance ? corr::turbulentEntrance(D_over_L) : 1.0);
    };
    switch (regime) {
    case Regime::Laminar: return laminar(Re);
    case Regime::Transitional:
        return corr::interpolated(Re, laminar(laminarLimit), turbulent(turbulentLimit, f10000));
    case Regime::Turbulent: return turbulent(Re, f);
    }
    return 0;
}

// The annulus's Nu before K.
double annulusNusselt(Regime regime, double Re, double Pr, double a, double Dh_over_L, bool entrance)
{
    const auto laminar = [&](double Re) {
        return entrance ? corr::annulusLaminarDeveloping(a, Re, Pr, Dh_over_L) : corr::annulusLaminar(a);
    };
    const auto turbulent = [&](double Re) {
        return corr::annulusTurbulent(a, Re, Pr) * (entrance ? corr::turbulentEntrance(Dh_over_L) : 1.0);
    };
    switch (regime) {
    case Regime::Laminar: return laminar(Re);
    case Regime::Transitional: return corr::interpolated(Re, laminar(laminarLimit), turbulent(turbulentLimit));
    case Regime::Turbulent: return turbulent(Re);
    }
    return 0;
}

// Gnielinski's forms, the tube's and the annular gap's, were fitted for 0.1 ≤ Pr ≤ 1000 (VDI Heat
// Atlas, G1; Gnielinski 2009). Below Pr = 0.1 (liquid metals) their denominators
// 1 + 12.7·(f/8)^½·(Pr^⅔ − 1) fall through zero: Nu runs to a pole and turns negative. So a
// stream that takes them there is refused, not noted; above Pr = 1000 the number stays sound and
// a note says so. Whatever the regime, a Nu that is not positive is refused too: a very rough
// tube (large f) can send the denominator below zero at a Pr that Gnielinski takes.
void checkCorrelation(const Side& side, double roughness) {
    const StreamResult& s = side.out;
    const bool tube = side.stream == Stream::Inner;
    const std::string_view correlation = tube || side.textbook || side.bundled
                                             ? "Gnielinski's correlation"
                                             : "Gnielinski's annular-gap correlation";
    // Textbook takes Gnielinski's form only below Re = 10⁴; Dittus–Boelter has no pole.
    const bool gnielinski =
        side.textbook ? s.regime == Regime::Transitional : s.regime != Regime::Laminar;
    if (gnielinski && s.bulk.Pr < gnielinskiLowestPr)
        fail(std::string(side.name) + ": " + std::string(correlation) +
                 ", which gives Nu at Re ≥ 2300, holds for 0.1 ≤ Pr ≤ 1000; " +
                 "here Pr = " + shortest(s.bulk.Pr, 4) + " (Re = " + shortest(s.Re, 4) +
                 "): a fluid below Pr = 0.1 takes a correlation of its own",
             fluidMarks(side));
    if (!(s.Nu_correlation > 0))
        fail(std::string(side.name) + ": " +
                 std::string(gnielinski ? correlation : "the correlation") +
                 " gives Nu = " + shortest(s.Nu_correlation, 4) +
                 " at Pr = " + shortest(s.bulk.Pr, 4) + ", Re = " + shortest(s.Re, 4) +
                 " and a roughness of " + shortest(roughness * 1000, 4) +
                 " mm (ε/D = " + shortest(roughness / s.D, 4) + ", f = " + shortest(s.f, 4) +
                 "): it holds only where Nu is positive, with a smoother wall or a larger Pr",
             fluidMarks(side) | bit(side.roughness));
}

void streamNotes(std::vector<Note>& notes, const Side& side)
{
    const StreamResult& s = side.out;
    const std::string name = side.name;
    // Gnielinski's tube form was fitted for 0.1 ≤ Pr ≤ 1000 and Re up to 10⁶ (VDI Heat Atlas, G1),
    // and the annular gap's form for the same (Gnielinski 2009).
    // Textbook's turbulent streams take Dittus–Boelter, its transitional ones the tube's form.
    const bool gnielinski =
        side.textbook ? s.regime == Regime::Transitional : s.regime != Regime::Laminar;
    if (gnielinski && !(s.bulk.Pr >= gnielinskiLowestPr && s.bulk.Pr <= 1000 && s.Re <= 1e6)) {
        const bool tube = side.stream == Stream::Inner || side.textbook || side.bundled;
        notes.push_back({tube ? NoteKind::TubeGnielinskiRange : NoteKind::AnnulusGnielinskiRange,
                         name + ": Gnielinski's " + (tube ? "correlation" : "annular-gap correlation")
                             + " is known for 0.1 ≤ Pr ≤ 1000 and Re ≤ 10⁶, here Pr = " + shortest(s.bulk.Pr, 4)
                             + " and Re = " + shortest(s.Re, 4) + "."});
    }
    if (s.regime == Regime::Transitional && !side.textbook)
        notes.push_back({NoteKind::Interpolated,
                         name + ": " + reynoldsBelow(s.Re, turbulentLimit)
                             + " lies between 2300 and 10⁴: Nu is interpolated between the laminar value at 2300 "
                               "and the turbulent one at 10⁴."});
    // K was fitted for liquids with 0.1 ≤ Pr/Pr_w ≤ 10, for heated gases down to T/T_w = 0.5
    // (VDI Heat Atlas, G1).
    switch (correction(side)) {
    case WallCorrection::None: break;
    case WallCorrection::Liquid: {
        const double ratio = s.bulk.Pr / s.wall.Pr;
        if (!(ratio >= 0.1 && ratio <= 10))
            notes.push_back({NoteKind::WallFactorRange,
                             name + ": the wall correction (Pr/Pr_w)^0.11 is known for 0.1 ≤ Pr/Pr_w ≤ 10, "
                                    "here Pr/Pr_w = " + shortest(ratio, 4) + "."});
        break;
    }
    case WallCorrection::Gas: {
        const double ratio = (s.bulk.T + 273.15) / (s.T_w + 273.15);
        if (s.T_w > s.bulk.T && !(ratio >= 0.5))
            notes.push_back({NoteKind::WallFactorRange,
                             name + ": the wall correction (T/T_w)^0.45 of a heated gas is known for T/T_w ≥ 0.5 in "
                                    "kelvin, here T/T_w = " + shortest(ratio, 4) + "."});
        break;
    }
    }
}

bool finite(const Maybe& x) { return !x || std::isfinite(*x); }

} // namespace

StreamNumbers readStream(Stream s, const StreamTexts& texts, UnitSystem units)
{
    StreamNumbers n;
    const std::optional<Kind> kind = fluids::kindOf(texts.fluid);
    if (!kind)
        fail(inputName(s, StreamInput::Fluid) + ": " + quoted(texts.fluid) + " is not one of the fluids",
             bit(s, StreamInput::Fluid));
    n.fluid.kind = *kind;
    // The input's name is made only for a message: a press reads these every time.
    const auto read = [&](StreamInput i) {
        try {
            const double x = readNumber(texts[i]);
            return units == UnitSystem::SI ? x : toSI(quantityOf(inputId({s, i})), units, x);
        } catch (const Failure& failure) {
            fail(inputName(s, i) + ": " + failure.what(), bit(s, i));
        }
    };
    const auto number = [&](StreamInput i, bool positive) {
        const double x = read(i);
        if (!std::isfinite(x) || (positive && !(x > 0)))
            fail(inputName(s, i) + ": must be a " + (positive ? "positive " : "") + "finite number, here "
                     + quoted(texts[i]),
                 bit(s, i));
        return x;
    };
    // In the Streams window's order.
    if (reads(texts, StreamInput::Fraction))
        n.fluid.fraction = number(StreamInput::Fraction, false);
    if (reads(texts, StreamInput::Pressure)) {
        n.pressure_bar = number(StreamInput::Pressure, true);
        n.fluid.pressure = n.pressure_bar * 1e5;
    }
    const std::optional<Flow> flow = flowOf(texts.flow);
    if (!flow)
        fail(inputName(s, StreamInput::Flow) + ": " + quoted(texts.flow) + " is not " +
                 quoted(flowTexts[0]) + ", " + quoted(flowTexts[1]) + " or " + quoted(flowTexts[2]),
             bit(s, StreamInput::Flow));
    n.flow = *flow;
    // Its sign is the road's to check, as for a velocity.
    if (reads(texts, StreamInput::MassFlow))
        n.mass_flow = number(StreamInput::MassFlow, false);
    if (*kind == Kind::Own) {
        // Each as fluids::ownPropertyHolds would have it, said of its own input.
        const auto own = [&](StreamInput i) {
            const double x = read(i);
            if (!fluids::ownPropertyHolds(x))
                fail(inputName(s, i) + ": must be a positive finite number, here " +
                         quoted(texts[i]),
                     bit(s, i));
            return x;
        };
        n.fluid.own.density = own(StreamInput::Density);
        n.fluid.own.viscosity = own(StreamInput::Viscosity);
        n.fluid.own.specific_heat = own(StreamInput::SpecificHeat);
        n.fluid.own.conductivity = own(StreamInput::Conductivity);
    }
    return n;
}

RefinedStream refinedStream(Stream s, const StreamNumbers& numbers)
{
    RefinedStream r;
    r.flow = numbers.flow;
    r.mass_flow = numbers.mass_flow;
    Medium& m = r.medium;
    const fluids::Fluid fluid = numbers.fluid;
    const Kind kind = fluid.kind;
    m.name = fluids::name(fluid);
    m.readsFraction = fluids::hasFraction(kind);
    m.readsPressure = fluids::readsPressure(kind);
    if (m.readsPressure) {
        m.name += " at ";
        appendRoundTrip(m.name, numbers.pressure_bar);
        m.name += " bar";
    }
    m.correction = kind == Kind::Own ? WallCorrection::None
                   : fluids::isGas(kind) ? WallCorrection::Gas
                                         : WallCorrection::Liquid;
    try {
        m.range = fluids::range(fluid);
    } catch (const Failure& failure) {
        Marks marks;
        if (kind == Kind::Own)
            marks = bit(s, StreamInput::Density) | bit(s, StreamInput::Viscosity) | bit(s, StreamInput::SpecificHeat)
                    | bit(s, StreamInput::Conductivity);
        else
            marks = bit(s, StreamInput::Pressure) | (fluids::hasFraction(kind) ? bit(s, StreamInput::Fraction) : 0);
        fail(std::string(s == Stream::Inner ? "Inner stream: " : "Annulus stream: ") + failure.what(), marks);
    }
    const std::string_view stream = theStream(s);
    m.properties = [fluid, stream](double T) { return fluids::properties(fluid, T, stream); };
    return r;
}

void checkRange(Stream s, const Medium& m, double T, const std::string& where, Marks marks)
{
    const fluids::Range& range = m.range;
    using End = fluids::Range::End;
    const bool high = range.above(T);
    if (!high && !range.below(T)) return;
    const End end = high ? range.highEnd : range.lowEnd;
    const double limit = high ? range.high : range.low;
    // One decimal, or as many more as it takes to tell the two apart and, for an end the range
    // takes (not a boiling point), to show one that typed is taken.
    const int decimals = fewestDecimals(1, 17, [&](int d) {
        const std::string bound = fixedText(limit, d);
        double shown = 0;
        std::from_chars(bound.data(), bound.data() + bound.size(), shown);
        return fixedText(T, d) != bound && (end == End::Boiling || range.holds(shown));
    });
    const std::string at = celsius(T, decimals), bound = celsius(limit, decimals);
    const std::string word(streamKey(s));
    std::string message = where + " " + at + " °C, " + (high ? "above " : "below ");
    switch (end) {
    case End::Boiling:
        message += "the boiling point of " + m.name + " (" + bound + " °C): a single-phase model does not hold there";
        if (m.readsPressure) {
            message += "; raise the " + word + " pressure";
            marks |= bit(s, StreamInput::Pressure);
        }
        break;
    case End::Freezing:
        message += "the freezing point of " + m.name + " (" + bound + " °C): a single-phase model does not hold there";
        break;
    case End::Data:
        message += std::string(high ? "the highest" : "the lowest") + " temperature of the data of " + m.name
                   + " (" + bound + " °C): its properties are not known there";
        break;
    }
    fail(message, marks);
}

Material readMaterial(std::string_view text)
{
    if (const std::optional<Material> m = materialOf(text))
        return *m;
    std::string entries;
    for (const MaterialEntry& e : materials)
        entries += (entries.empty() ? "" : ", ") + quoted(e.text);
    fail(std::string(captionOf(inputId(WallInput::Material))) + ": " + quoted(text)
             + " is not on the menu: it is one of " + entries,
         bit(WallInput::Material));
}

RefinedStreams readStreams(const StreamsTexts& texts, std::string_view material, const BundleTexts& bundle,
                           UnitSystem units)
{
    RefinedStream inner = refinedStream(Stream::Inner, readStream(Stream::Inner, texts.inner, units));
    RefinedStream annulus = refinedStream(Stream::Annulus, readStream(Stream::Annulus, texts.annulus, units));
    const Material m = readMaterial(material);
    return {std::move(inner), std::move(annulus), m, readBundle(bundle, units)};
}

Marks unreadFields(const RefinedStreams& streams)
{
    return unreadFields(streams.inner.flow, streams.annulus.flow);
}

namespace {

// The fields as the road reads them: their numbers, and how messages name them in the form of
// `configuration`.
struct Reading {
    int configuration;
    const Numbers& value;

    double operator()(Field f) const { return value[static_cast<std::size_t>(f)]; }
    std::string label(Field f) const { return std::string(fieldLabel(configuration, f)); }
    // Six digits tell a user which value a message is about.
    std::string typed(Field f) const {
        return label(f) + " = " + shortest((*this)(f), 6) + " " + std::string(fieldUnit(f));
    }
};

// The road's geometry in metres: the tube's bore D, the annulus between D_in and D_out, its
// hydraulic diameter D_h; with a bundle, the annulus's free-flow area and its equivalent diameter
// D_e (bundle.h), and the tubes' flow area.
struct Geometry {
    double D, D_in, D_out, D_h;
    double A_c_annulus = 0, D_e = 0, A_c_tubes = 0;
};

// Step 1, the geometry: the lengths, diameters and fouling checked, and the heated length, the
// heat-transfer areas and the diameter ratio of `r`.
Geometry geometry(RefinedRoad& r, const Reading& v, const Bundle& bundle) {
    const bool wall = hasWall(v.configuration);
    // The field that holds the inner tube's outer diameter: D_o₁, or D₁ in the thin-wall forms.
    const Field outerOfInner = wall ? Field::e3 : Field::e1;
    for (const Field f : {Field::L_i, Field::L_o})
        if (!(v(f) > 0)) fail(v.typed(f) + ": a length must be positive", bit(f));
    const double D = v(Field::e1) / 1000, D_out = v(Field::e2) / 1000, D_in = v(outerOfInner) / 1000;
    if (!(D > 0))
        fail("the inner diameter " + v.label(Field::e1) + " is zero or negative", bit(Field::e1));
    if (wall && D_in < D)
        fail("the inner tube's outer diameter " + v.label(Field::e3) +
                 " is smaller than its inner diameter " + v.label(Field::e1),
             bit(Field::e1) | bit(Field::e3));
    if (!(D_out > D_in))
        fail("the annulus width " + v.label(Field::e2) + " − " + v.label(outerOfInner) +
                 " is zero or negative",
             bit(Field::e2) | bit(outerOfInner));
    if (hasFouling(v.configuration))
        for (const Field f : {Field::e7, Field::e8})
            if (v(f) < 0)
                fail(v.typed(f) + ": a fouling resistance cannot be negative in the refined models",
                     bit(f));
    // Heat passes where the annulus surrounds the inner tube: over the shorter of the two lengths.
    r.L = std::fmin(v(Field::L_i), v(Field::L_o));
    r.a = D_in / D_out;
    if (bundle.bare()) {
        r.A_i = pi * D * r.L;
        r.A_o = pi * D_in * r.L;
        return {D, D_in, D_out, D_out - D_in};
    }
    BundleDiameters d;
    d.D_i1 = D;
    d.D_o1 = D_in;
    d.D_i2 = D_out;
    d.innerLabel = v.label(Field::e1);
    d.outerLabel = v.label(outerOfInner);
    d.shellLabel = v.label(Field::e2);
    d.outer = bit(outerOfInner);
    d.shell = bit(Field::e2);
    const BundleGeometry b = bundleGeometry(bundle, d);
    r.bundle = bundle;
    r.A_i = b.bore_per_metre * r.L;
    r.A_o = b.P_heated * r.L;
    r.A_total = r.A_o;
    r.A_fins = b.fins_per_metre * r.L;
    r.D_e = b.D_e;
    Geometry g{D, D_in, D_out, b.D_h};
    g.A_c_annulus = b.A_c;
    g.D_e = b.D_e;
    g.A_c_tubes = bundle.tubes * tubeArea(D);
    return g;
}

// One tube's hydraulics as the tubes' together: the same velocity, friction and pressure drop in
// each, the flows and the pumping power `tubes` times one's.
StreamHydraulics together(StreamHydraulics h, int tubes) {
    for (Maybe* x : {&h.A_c, &h.Q, &h.m_dot, &h.power})
        if (*x)
            **x *= tubes;
    return h;
}

// Step 2, one side's film before the wall corrects it: the bulk properties, the flow, Re, f, the
// regime, the correlation's Nu and the hydraulics over the stream's own length. The tube's and
// the annulus's correlations differ only in the Nu and the hydraulics they take.
void film(Side& side, const Reading& v, const Geometry& g, const RefinedRoad& r, bool entrance) {
    const double L = r.L, a = r.a;
    StreamResult& s = side.out;
    const RefinedStream& in = side.in;
    try {
        s.bulk = in.medium.properties(side.T_b);
    } catch (const Failure& failure) {
        fail(failure.what(), fluidMarks(side));
    }
    // The direction of flow is the exchanger's arrangement: a flow here is a positive amount.
    if (in.flow == Flow::Velocity) {
        s.velocity = v(side.velocity);
        if (!(s.velocity > 0))
            fail(v.typed(side.velocity) +
                     ": the refined models take a positive velocity (the exchanger's "
                     "arrangement gives the direction of flow)",
                 bit(side.velocity));
        s.mass_flow = massFlow(s.bulk.density, s.velocity, side.A_c);
    } else {
        s.mass_flow = in.mass_flow;
        if (!(s.mass_flow > 0 && std::isfinite(s.mass_flow)))
            fail(inputName(side.stream, StreamInput::MassFlow) + " = " + shortest(s.mass_flow, 6) +
                     ": the refined models take a positive mass flow (the exchanger's arrangement "
                     "gives "
                     "the direction of flow)",
                 bit(side.stream, StreamInput::MassFlow));
        s.velocity = velocityOf(s.mass_flow, s.bulk.density, side.A_c);
    }
    s.Re = s.bulk.density * s.velocity * s.D / s.bulk.viscosity;
    if (!(s.Re > 0 && std::isfinite(s.Re)))
        fail(std::string(side.name) + ": the Reynolds number ρ·v·D/μ is " + shortest(s.Re, 6) +
                 " with the fluid's properties at " + shortest(side.T_b, 6) + " °C",
             fluidMarks(side));
    const double roughness = v(side.roughness) / 1000;
    const auto blame = [&](FrictionStep step) {
        if (step == FrictionStep::NegativeRoughness)
            return Failure(std::string(side.name) + ": " + describe(step), bit(side.roughness));
        return Failure(std::string(side.name) + ": " + describe(step),
                       bit(side.roughness) |
                           bit(side.stream == Stream::Inner ? side.velocity : Field::e2));
    };
    s.f = friction(s.Re, roughness, s.D, blame);
    s.regime = regime(s.Re);
    const bool tube = side.stream == Stream::Inner;
    if (side.textbook) {
        s.correlation = textbook::correlationName(side.stream, s.regime, side.n);
        if (side.bundled && s.regime == Regime::Laminar)
            s.correlation = textbookBundleLaminar;
        if (!tube && !side.bundled && s.regime == Regime::Laminar && !textbook::annulusLaminarHolds(a))
            fail("Annulus: laminar flow (Re = " + shortest(s.Re, 4) +
                     ") at D_i/D_o = " + shortest(a, 4) +
                     ": the Textbook model's table of the annulus (Incropera, Table 8.2) starts at "
                     "D_i/D_o = 0.05 (Nu_i = 17.46) and gives Nu_i = ∞ at 0, with nothing between",
                 bit(Field::e2) | bit(hasWall(v.configuration) ? Field::e3 : Field::e1));
        s.Nu_correlation = textbook::nusselt(side.bundled ? Stream::Inner : side.stream, s.regime, s.Re,
                                             s.bulk.Pr, a, side.n);
    } else {
        s.correlation = side.bundled ? bundleCorrelationNames[static_cast<std::size_t>(s.regime)][entrance ? 1 : 0]
                                     : correlationNames[index(side.stream)][static_cast<std::size_t>(s.regime)]
                                                       [entrance ? 1 : 0];
        if (tube || side.bundled) {
            const double f10000 = s.regime == Regime::Transitional
                                      ? friction(turbulentLimit, roughness, s.D, blame)
                                      : 0;
            s.Nu_correlation =
                tubeNusselt(s.regime, s.Re, s.bulk.Pr, s.f, f10000, s.D / L, entrance);
        } else {
            s.Nu_correlation = annulusNusselt(s.regime, s.Re, s.bulk.Pr, a, g.D_h / L, entrance);
        }
    }
    if (tube && g.A_c_tubes > 0)
        s.hydraulics = together(tubeHydraulics(s.Re, s.velocity, s.f, roughness, g.D, s.bulk.density, s.length),
                                r.bundle.tubes);
    else if (side.bundled)
        s.hydraulics = bundleHydraulics(s.Re, s.velocity, s.f, roughness, g.A_c_annulus, g.D_h, s.bulk.density,
                                        s.length);
    else
        s.hydraulics =
            tube ? tubeHydraulics(s.Re, s.velocity, s.f, roughness, g.D, s.bulk.density, s.length)
                 : annulusHydraulics(s.Re, s.velocity, s.f, roughness, g.D_in, g.D_out, g.D_h,
                                     s.bulk.density, s.length);
    if (in.flow != Flow::Velocity)
        s.hydraulics.m_dot = s.mass_flow; // as typed or found, not again from ρ·v·A_c
    checkCorrelation(side, roughness);
}

// The wall term's parts: ln(D_o₁/D_i₁), and whether its k depends on the metal's temperature
// (a material of Incropera's table, in a configuration with a wall).
struct WallTerm {
    double lnRatio = 0;   // ln(D_o₁/D_i₁); 0 where the configuration neglects the wall
    bool varies = false;  // k depends on the metal's temperature, and a wall or fins read it
    double tubes = 1;     // the tubes' walls in parallel
};

// Step 3, the wall's fixed point: h depends on K, K on the wall temperatures, and they on h. It
// goes round, from `start` or from the walls with K = 1, until both wall temperatures move by
// less than wallSettled, each step taking the properties at the wall where the fluid holds them
// (the range's nearest end where it does not), and leaves each side's K, Nu, h and T_w, the
// five resistances, R and q in `r`. The wall and fouling terms, which do not depend on the
// wall's temperature, are in `r` already.
void settleWalls(RefinedRoad& r, Side (&sides)[2], const std::optional<WallStart>& start,
                 const WallTerm& wall) {
    StreamResult& inner = r.inner;
    StreamResult& annulus = r.annulus;
    const double T_bi = sides[0].T_b, T_bo = sides[1].T_b;
    // The annulus's fouling resistance of a unit area, m²K/W, for R_fo/(η_o·A_t).
    const double fouling_o = hasFouling(r.configuration) ? r.number[static_cast<std::size_t>(Field::e8)] : 0;
    // The fluid-side surfaces, and the mean of the metal's two surfaces, whose k the wall term
    // and the fins take where the material's k depends on the temperature.
    struct Walls {
        double inner, annulus, metal;
    };
    const auto walls = [&](double K_i, double K_o, double T_metal) {
        inner.K = K_i;
        annulus.K = K_o;
        for (Side& side : sides) {
            StreamResult& s = side.out;
            s.Nu = s.K * s.Nu_correlation;
            s.h = s.Nu * s.bulk.conductivity / side.D_heat;
        }
        if (wall.varies) {
            r.k_wall = conductivity(r.material, T_metal).k;
            r.R_wall.R = wall.lnRatio / (2 * pi * r.k_wall * r.L) / wall.tubes;
        }
        r.R_hi.R = 1 / (inner.h * r.A_i);
        if (r.bundle.fins > 0) {
            // The fins pass the heat of h_o less well than their root would: η_o of A_t.
            r.fin_efficiency = finEfficiency(annulus.h, r.k_wall, r.bundle.thickness, r.bundle.height);
            r.surface_efficiency = surfaceEfficiency(r.fin_efficiency, r.A_fins, r.A_total);
            r.R_ho.R = 1 / (r.surface_efficiency * annulus.h * r.A_o);
            r.R_fo.R = fouling_o / (r.surface_efficiency * r.A_o);
        } else {
            r.R_ho.R = 1 / (annulus.h * r.A_o);
        }
        r.R = r.R_hi.R + r.R_fi.R + r.R_wall.R + r.R_fo.R + r.R_ho.R;
        r.q = (T_bi - T_bo) / r.R;
        return Walls{T_bi - r.q * r.R_hi.R, T_bo + r.q * r.R_ho.R,
                     ((T_bi - r.q * (r.R_hi.R + r.R_fi.R)) + (T_bo + r.q * (r.R_ho.R + r.R_fo.R))) / 2};
    };
    // How far a step moved what the next step reads: the metal's mean only where k depends on it.
    const auto movedBy = [&](const Walls& a, const Walls& b) {
        const double surfaces = std::fmax(std::fabs(b.inner - a.inner), std::fabs(b.annulus - a.annulus));
        return wall.varies ? std::fmax(surfaces, std::fabs(b.metal - a.metal)) : surfaces;
    };
    const auto unsettled = [&](double moved) {
        fail("the wall temperatures do not settle: after " + std::to_string(wallSteps)
                 + " steps they still move by " + shortest(moved, 3) + " K",
             bit(Field::T_bi) | bit(Field::T_bo));
    };
    const double midway = (T_bi + T_bo) / 2;
    // Without the wall's correction (Textbook) h does not depend on the walls: one pass, from
    // K = 1 whatever the start, gives them, and their properties for the details; a k that
    // depends on the metal's temperature goes round until that settles.
    if (sides[0].textbook) {
        Walls at{0, 0, start ? (start->inner + start->annulus) / 2 : midway};
        Walls once = walls(1, 1, at.metal);
        for (r.steps = 1; wall.varies; ++r.steps) {
            const double moved = std::fabs(once.metal - at.metal);
            if (moved < wallSettled)
                break;
            if (r.steps == wallSteps)
                unsettled(moved);
            at = once;
            once = walls(1, 1, at.metal);
        }
        inner.T_w = once.inner;
        annulus.T_w = once.annulus;
        r.T_metal = at.metal;
        for (Side& side : sides)
            side.out.wall = wallState(side, side.in.medium.range.nearest(side.out.T_w));
        return;
    }
    Walls at = start ? Walls{start->inner, start->annulus, (start->inner + start->annulus) / 2}
                     : walls(1, 1, midway);
    for (r.steps = 1;; ++r.steps) {
        inner.T_w = at.inner;
        annulus.T_w = at.annulus;
        for (Side& side : sides)
            side.out.wall = wallState(side, side.in.medium.range.nearest(side.out.T_w));
        const Walls next = walls(wallFactor(correction(sides[0]), inner.bulk, inner.wall),
                                 wallFactor(correction(sides[1]), annulus.bulk, annulus.wall), at.metal);
        const double moved = movedBy(at, next);
        if (moved < wallSettled) {
            r.T_metal = at.metal;
            break;
        }
        if (r.steps == wallSteps)
            unsettled(moved);
        at = next;
    }
}

// Step 4, the resistances: each term's share, Ui, Uo and UA, then what a success must be: every
// result finite, each settled wall where its fluid holds, each h and R positive.
void resistances(RefinedRoad& r, const Side (&sides)[2]) {
    const StreamResult& inner = r.inner;
    const StreamResult& annulus = r.annulus;
    for (Term* term : {&r.R_hi, &r.R_fi, &r.R_wall, &r.R_fo, &r.R_ho})
        term->share = term->R / r.R;
    r.Ui = 1 / (r.A_i * r.R);
    r.Uo = 1 / (r.A_o * r.R);
    r.UA = 1 / r.R;

    const double results[] = {r.R,         r.Ui,      r.Uo,      inner.h,          annulus.h,
                              inner.T_w,   annulus.T_w, inner.K, annulus.K,        r.fin_efficiency,
                              r.surface_efficiency};
    bool allFinite = finite(inner.hydraulics.dP) && finite(annulus.hydraulics.dP)
                     && finite(inner.hydraulics.power) && finite(annulus.hydraulics.power);
    for (const double x : results)
        allFinite = allFinite && std::isfinite(x);
    if (!allFinite)
        fail("the inputs are too large or too small for a finite result", 0);

    // A settled wall temperature must lie where its stream's fluid holds; the steps before may
    // have passed outside, the properties then taken at the range's nearest end.
    for (const Side& side : sides)
        checkWall(side, side.out.T_w);
    // Nu > 0 for each stream (checkCorrelation, K > 0) makes h and each R positive; a fluid of
    // another's making is held to it here.
    for (const Side& side : sides)
        if (!(side.out.h > 0))
            fail(std::string(side.name) + ": h = Nu·k/D = " + shortest(side.out.h, 4) +
                     " W/(m²·K): a convection coefficient must be positive",
                 fluidMarks(side));
    if (!(r.R > 0))
        fail("the thermal resistance R = " + shortest(r.R, 4) + " K/W: it must be positive", 0);
}

} // namespace

FlowAreas flowAreas(int configuration, const Numbers& numbers, const Bundle& bundle)
{
    RefinedRoad r;
    const Geometry g = geometry(r, Reading{configuration, numbers}, bundle);
    if (bundle.bare())
        return {tubeArea(g.D), annulusArea(g.D_in, g.D_out)};
    return {g.A_c_tubes, g.A_c_annulus};
}


RefinedRoad refinedRoad(Model model, int config, const Numbers& value,
                        const RefinedStreams& streams, const std::optional<WallStart>& start) {
    if (model == Model::Classic) fail("the classic model has no refined road", 0);
    if (config < 1 || config > 4) fail("unknown configuration " + std::to_string(config), 0);
    const Reading v{config, value};
    // A flow from the energy balance is the Exchanger window's to find: until it has, the stream
    // has none (the main window's press, a sweep, the sheet).
    for (const Stream st : {Stream::Inner, Stream::Annulus})
        if (streams[st].flow == Flow::Balance && !(streams[st].mass_flow > 0))
            fail(inputName(st, StreamInput::Flow) + ": " + quoted(flowTexts[2]) +
                     ": the Exchanger window finds this flow; here the stream needs a velocity or "
                     "a mass flow",
                 bit(st, StreamInput::Flow));

    // The refined road takes no infinities or nan along: a result it calls a success is finite.
    for (int i = 0; i < fieldCount; ++i)
        if (!std::isfinite(value[static_cast<std::size_t>(i)]))
            fail(v.typed(Field(i)) + ": the refined models take finite numbers", bit(Field(i)));

    RefinedRoad r;
    r.model = model;
    r.configuration = config;
    r.number = value;

    const Geometry g = geometry(r, v, streams.bundle);
    const bool bundled = !streams.bundle.bare();
    Side sides[2] = {
        {Stream::Inner, streams.inner, r.inner, Field::T_bi, Field::v_i, Field::e_i, v(Field::T_bi),
         bundled ? g.A_c_tubes : tubeArea(g.D), r.A_i, "Inner tube"},
        {Stream::Annulus, streams.annulus, r.annulus, Field::T_bo, Field::v_o, Field::e_o,
         v(Field::T_bo), bundled ? g.A_c_annulus : annulusArea(g.D_in, g.D_out), r.A_o, "Annulus"},
    };
    sides[0].out.D = g.D;
    sides[0].out.length = v(Field::L_i);
    sides[1].out.D = g.D_h;
    sides[1].out.length = v(Field::L_o);
    sides[0].D_heat = g.D;
    sides[1].D_heat = bundled ? g.D_e : g.D_h;
    sides[1].bundled = bundled;
    for (Side& side : sides) {
        side.textbook = model == Model::Textbook;
        side.n = textbook::exponent(side.stream, v(Field::T_bi), v(Field::T_bo));
        film(side, v, g, r, hasEntranceEffects(model));
    }

    // The resistances that do not depend on the wall's temperature; the wall's, ln(D_o₁/D_i₁)/(2π·k·L)
    // of the tubes in parallel, does where the material's k does (materials.h), and settles with
    // the walls, as the fins' efficiency does, of the same k.
    const bool fouled = hasFouling(config);
    const bool finned = streams.bundle.fins > 0;
    r.material = streams.material;
    const WallTerm wall{hasWall(config) ? std::log(g.D_in / g.D) : 0,
                        (hasWall(config) || finned) && variesWithTemperature(r.material),
                        static_cast<double>(streams.bundle.tubes)};
    r.k_wall = entry(r.material).k.front().k;
    r.R_wall.R = hasWall(config) ? wall.lnRatio / (2 * pi * r.k_wall * r.L) : 0;
    if (bundled)
        r.R_wall.R /= streams.bundle.tubes;
    r.R_fi.R = fouled ? v(Field::e7) / r.A_i : 0;
    r.R_fo.R = fouled ? v(Field::e8) / r.A_o : 0; // a finned surface's R_fo/(η_o·A_t) settles with h_o
    settleWalls(r, sides, start, wall);
    resistances(r, sides);
    if (!hasWall(config) && !finned)
        r.T_metal = 0;

    for (const Side& side : sides)
        streamNotes(r.notes, side);
    if (wall.varies)
        if (const std::optional<double> end = conductivity(r.material, r.T_metal).heldAt) {
            const bool below = r.T_metal + 273.15 < *end;
            r.notes.push_back({NoteKind::MaterialRange,
                               "The tube wall's mean temperature, " + celsius(r.T_metal, 1) + " °C, lies "
                                   + (below ? "below the lowest" : "above the highest")
                                   + " temperature of Incropera's Table A.1 for " + std::string(entry(r.material).text)
                                   + " (" + shortest(*end, 4) + " K, " + celsius(*end - 273.15, 2) + " °C): k_wall is held at the value there, "
                                   + shortest(r.k_wall, 4) + " W/(m·K)."});
        }
    if (bundled)
        r.notes.push_back({NoteKind::BundleAnnulus,
                           "Annulus: a round tube's correlation at the bundle's D_h = " + shortest(g.D_h * 1000, 4)
                               + " mm, h at D_e = " + shortest(g.D_e * 1000, 4)
                               + " mm: it was fitted on round tubes, not on the flow past fins or between tubes."});
    if (v(Field::L_i) != v(Field::L_o)) {
        const bool innerShorter = v(Field::L_i) < v(Field::L_o);
        const auto [shorter, longer] = writtenApart(r.L, std::fmax(v(Field::L_i), v(Field::L_o)));
        const std::string& L_i = innerShorter ? shorter : longer;
        const std::string& L_o = innerShorter ? longer : shorter;
        // Appended in one string: the note comes with every press of such lengths.
        std::string text;
        text.reserve(192);
        text += "L_i = ";
        text += L_i;
        text += " m and L_o = ";
        text += L_o;
        text += " m differ: heat passes over the shorter, ";
        text += shorter;
        text += " m, where the annulus surrounds the inner tube; each stream's pressure drop takes "
                "its own length.";
        r.notes.push_back({NoteKind::HeatedLength, std::move(text)});
    }
    return r;
}

Calculation calculate(Model model, const Inputs& in, const StreamsTexts& streams, const BundleTexts& bundle)
{
    Calculation c;
    c.model = model;
    if (model == Model::Classic) {
        c.road = calculate(in);
        return c;
    }
    const Numbers numbers = readNumbers(in, unreadFields(streams));
    c.road = refinedRoad(model, in.configuration, numbers, readStreams(streams, in.material, bundle, in.units));
    return c;
}

Calculation calculateWhole(const InputTexts& in, UnitSystem units)
{
    Inputs view = in.view();
    view.units = units;
    return calculate(in.model, view, in.streams, in.bundle);
}

} // namespace thermal
