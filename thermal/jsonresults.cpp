#include "thermal/jsonresults.h"

#include "thermal/correlations.h"
#include "thermal/hairpins.h"
#include "thermal/hydraulics.h"
#include "thermal/number.h"
#include "thermal/validity.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace thermal {
namespace {

// The units a line's numbers are written in, where they were asked for: each key with a unit
// noted once, in the order met, for the line's "unit_texts".
struct LineUnits {
    UnitSystem system = UnitSystem::SI;
    std::vector<std::pair<std::string, std::string_view>> texts;

    void note(std::string_view key, Quantity q)
    {
        if (q == Quantity::None)
            return;
        for (const auto& [name, unit] : texts)
            if (name == key)
                return;
        texts.emplace_back(key, unitText(q, system));
    }
};

// The kind of each key of the calculation and its streams that has a unit; the others (Re, Nu,
// Pr, the friction factors, the fins' counts and efficiencies) have none.
Quantity quantityOfKey(std::string_view key)
{
    static constexpr std::pair<std::string_view, Quantity> keys[] = {
        {"Ui", Quantity::HeatTransferCoefficient}, {"Uo", Quantity::HeatTransferCoefficient},
        {"UA", Quantity::Conductance},             {"R", Quantity::Resistance},
        {"k_wall", Quantity::Conductivity},        {"T_b", Quantity::Temperature},
        {"T_w", Quantity::Temperature},            {"density", Quantity::Density},
        {"viscosity", Quantity::Viscosity},        {"specific_heat", Quantity::SpecificHeat},
        {"conductivity", Quantity::Conductivity},  {"velocity", Quantity::Velocity},
        {"mass_flow", Quantity::MassFlow},         {"h", Quantity::HeatTransferCoefficient},
        {"dP", Quantity::PressureDrop},            {"pumping_power", Quantity::PumpingPower},
        {"D_e", Quantity::Length},                 {"A_fins", Quantity::Area},
        {"A_total", Quantity::Area},               {"T_i_in", Quantity::Temperature},
        {"T_i_out", Quantity::Temperature},        {"T_o_in", Quantity::Temperature},
        {"T_o_out", Quantity::Temperature},        {"Q", Quantity::Power},
        {"dP_i", Quantity::PressureDrop},          {"dP_o", Quantity::PressureDrop},
    };
    for (const auto& [name, q] : keys)
        if (name == key)
            return q;
    return Quantity::None;
}

// An object written key after key, in the order the keys are given; with `units`, each number of
// a kind with a unit in them, its unit noted.
class Object {
public:
    explicit Object(LineUnits* units = nullptr) : units_(units) {}
    Object& key(std::string_view name)
    {
        out_ += out_.empty() ? "{" : ", ";
        out_ += jsonString(name);
        out_ += ": ";
        return *this;
    }
    Object& raw(std::string_view name, std::string_view json)
    {
        key(name);
        out_ += json;
        return *this;
    }
    Object& number(std::string_view name, double value) { return number(name, value, quantityOfKey(name)); }
    Object& number(std::string_view name, const Maybe& value)
    {
        if (!value)
            return raw(name, "null");
        return number(name, *value);
    }
    Object& number(std::string_view name, const Maybe& value, Quantity q)
    {
        if (!value)
            return raw(name, "null");
        return number(name, *value, q);
    }
    Object& number(std::string_view name, double value, Quantity q)
    {
        if (!units_)
            return raw(name, jsonNumber(value));
        units_->note(name, q);
        return raw(name, jsonNumber(fromSI(q, units_->system, value)));
    }
    LineUnits* units() const { return units_; }
    Object& null(std::string_view name) { return raw(name, "null"); }
    Object& text(std::string_view name, std::string_view value) { return raw(name, jsonString(value)); }
    std::string done() const { return out_.empty() ? std::string("{}") : out_ + "}"; }

private:
    std::string out_;
    LineUnits* units_;
};

// One stream's quantities, in the order of the keys; `wall` is none for the classic model.
struct StreamValues {
    std::string_view fluid;
    double T_b, density, viscosity, specific_heat, conductivity, Pr;
    struct Wall {
        double T_w, Pr_w, K;
    };
    std::optional<Wall> wall;
    double velocity;
    Maybe mass_flow;
    double Re;
    Maybe f; // the Darcy factor the Nusselt correlation takes at Re; none where it takes none
    double Nu, h;
    std::string correlation;
    Maybe f_dP, dP, pumping_power; // the pressure drop's
    // The annulus around several tubes or finned ones: the road, for the bundle's keys.
    const RefinedRoad* bundle;
};

std::string streamJson(const StreamValues& s, LineUnits* units)
{
    Object o(units);
    o.text("fluid", s.fluid).number("T_b", s.T_b);
    if (s.wall)
        o.number("T_w", s.wall->T_w);
    else
        o.null("T_w");
    o.number("density", s.density)
        .number("viscosity", s.viscosity)
        .number("specific_heat", s.specific_heat)
        .number("conductivity", s.conductivity)
        .number("Pr", s.Pr);
    if (s.wall)
        o.number("Pr_w", s.wall->Pr_w).number("K", s.wall->K);
    else
        o.null("Pr_w").null("K");
    o.number("velocity", s.velocity)
        .number("mass_flow", s.mass_flow)
        .number("Re", s.Re)
        .number("f", s.f)
        .number("Nu", s.Nu)
        .number("h", s.h)
        .text("correlation", s.correlation)
        .number("f_dP", s.f_dP)
        .number("dP", s.dP)
        .number("pumping_power", s.pumping_power);
    if (const RefinedRoad* r = s.bundle)
        o.number("D_e", r->D_e)
            .number("fins", r->bundle.fins)
            .number("tubes", r->bundle.tubes)
            .number("fin_efficiency", r->fin_efficiency)
            .number("surface_efficiency", r->surface_efficiency)
            .number("A_fins", r->A_fins)
            .number("A_total", r->A_total);
    return o.done();
}

// The correlation of a classic stream, named as the refined road names its own: "inner tube:
// turbulent (Dittus–Boelter)".
std::string classicCorrelation(Stream s, Regime regime)
{
    std::string text = std::string(streamName(s)) + ": " + std::string(regimeName(regime));
    if (const std::string_view name = correlationName(regime); !name.empty())
        text += " (" + std::string(name) + ")";
    return text;
}

std::string notesJson(const std::vector<Note>& notes, const LineUnits* units)
{
    std::string out = "[";
    for (const Note& note : notes) {
        if (out.size() > 1)
            out += ", ";
        // Their numbers in the line's units.
        out += jsonString(units ? unitsText(note.text, units->system) : note.text);
    }
    return out + "]";
}

// Classic's Nu takes a friction factor only between Re = 2300 and 10⁴, where Gnielinski's form
// takes Haaland's at Re; laminar flow has Nu = 3.66 and Dittus–Boelter none (convection.h).
Maybe classicFriction(Regime regime, double f)
{
    return regime == Regime::Transitional ? Maybe(f) : std::nullopt;
}

// A refined stream's Nu takes a friction factor only in turbulent flow: Gnielinski's tube form
// Haaland's at Re, the annular gap's form its own factor at Re (correlations.h). Laminar flow
// takes none, and between Re = 2300 and 10⁴ Nu is interpolated between the laminar value and the
// turbulent one at Re = 10⁴, at no friction factor of this Re.
Maybe refinedFriction(const RefinedRoad& road, Stream s)
{
    const StreamResult& r = road[s];
    if (r.regime != Regime::Turbulent)
        return std::nullopt;
    // The annulus around a bundle takes the tube's form, and Haaland's factor at its D_h.
    return s == Stream::Inner || !road.bundle.bare() ? r.f : correlations::annulusFriction(road.a, r.Re);
}

void classicJson(Object& o, const InputTexts& in, const Calculation& calculation, const Road& road)
{
    const Hydraulics h = hydraulics(road, in.configuration);
    o.number("Ui", road.Ui).number("Uo", road.Uo).number("UA", h.UA).number("R", road.R);
    o.raw("notes", notesJson(calculationNotes(calculation, in), o.units()));
    const Properties& p = road.props;
    for (const Stream s : {Stream::Inner, Stream::Annulus}) {
        const bool inner = s == Stream::Inner;
        const StreamHydraulics& flow = inner ? h.inner : h.annulus;
        const StreamValues values{
            in.fluid,
            road.number[static_cast<std::size_t>(inner ? Field::T_bi : Field::T_bo)],
            p.density, p.dynamic_vis, p.Sp_heat, p.th_cond, p.prno,
            std::nullopt,
            road.number[static_cast<std::size_t>(inner ? Field::v_i : Field::v_o)],
            flow.m_dot,
            inner ? road.rex : road.rex1,
            classicFriction(inner ? road.regime : road.regime1, inner ? road.f : road.f1),
            inner ? road.Nu : road.Nu1,
            inner ? road.hi : road.ho,
            classicCorrelation(s, inner ? road.regime : road.regime1),
            flow.f, flow.dP, flow.power,
            nullptr,
        };
        o.raw(streamWord(s), streamJson(values, o.units()));
    }
}

void refinedJson(Object& o, const InputTexts& in, const Calculation& calculation, const RefinedRoad& road)
{
    o.number("Ui", road.Ui).number("Uo", road.Uo).number("UA", road.UA).number("R", road.R);
    // The tube's material where it is not the default, which every case before it took; k_wall
    // none where the configuration neglects the wall.
    if (road.material != defaultMaterial) {
        o.text("material", entry(road.material).text);
        if (hasWall(road.configuration))
            o.number("k_wall", road.k_wall);
        else
            o.null("k_wall");
    }
    o.raw("notes", notesJson(calculationNotes(calculation, in), o.units()));
    for (const Stream s : {Stream::Inner, Stream::Annulus}) {
        const StreamResult& r = road[s];
        const StreamValues values{
            in.streams[s].fluid,
            r.bulk.T, r.bulk.density, r.bulk.viscosity, r.bulk.specific_heat, r.bulk.conductivity, r.bulk.Pr,
            StreamValues::Wall{r.T_w, r.wall.Pr, r.K},
            r.velocity, r.mass_flow, r.Re, refinedFriction(road, s), r.Nu, r.h,
            std::string(r.correlation),
            r.hydraulics.f, r.hydraulics.dP, r.hydraulics.power,
            s == Stream::Annulus && !road.bundle.bare() ? &road : nullptr,
        };
        o.raw(streamWord(s), streamJson(values, o.units()));
    }
}

// A bank's own quantities under their copy's names, the construction a word, and its rows in
// "hairpin_rows".
void bankJson(Object& o, const BankResult& b)
{
    for (const BankQuantity& q : bankQuantities) {
        if (!shows(q, b))
            continue;
        if (q.name == "construction")
            o.text(q.name, copiedValue(q, b));
        else
            o.number(q.name, q.value(b), quantityOf(q));
    }
    std::string rows = "[";
    for (const HairpinRow& row : b.rows) {
        Object r(o.units());
        r.number("hairpin", double(row.hairpin))
            .number("inner_branch", double(row.inner_branch))
            .number("annulus_branch", double(row.annulus_branch));
        for (const HairpinColumn& c : hairpinColumns)
            r.number(c.name, row.*c.value);
        rows += (rows.size() > 1 ? ", " : "") + r.done();
    }
    o.raw("hairpin_rows", rows + "]");
}

std::string exchangerJson(const ExchangerOutcome& outcome, LineUnits* units)
{
    Object o(units);
    if (const auto* failure = std::get_if<std::string>(&outcome))
        return o.text("failure", *failure).done();
    const ExchangerResult& r = std::get<ExchangerResult>(outcome);
    for (const ExchangerQuantity& q : exchangerQuantities) {
        if (!shows(q, r))
            continue;
        if (const Maybe value = q.value(r))
            o.number(q.name, *value, quantityOf(q));
        else if (const std::string_view word = q.word(r); !word.empty())
            o.text(q.name, word);
        else
            o.null(q.name);
    }
    if (r.bank) bankJson(o, *r.bank);
    return o.done();
}

} // namespace

std::string jsonString(std::string_view text)
{
    // The quote and the backslash escaped first; then visibleText writes every control character
    // as JSON's \u escape, adding backslashes of its own that must stay single.
    std::string quotedText;
    quotedText.reserve(text.size());
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quotedText += '\\';
        quotedText += c;
    }
    return '"' + visibleText(quotedText) + '"';
}

std::string jsonNumber(double value)
{
    // JSON has no infinity nor nan; a result called a success never holds one, but a line that a
    // script cannot parse would be worse than a null.
    return std::isfinite(value) ? roundTripText(value) : std::string("null");
}

namespace {

// "unit_texts", last, where the units were asked for.
std::string withUnitTexts(Object& o, const std::optional<LineUnits>& units)
{
    if (units) {
        Object texts;
        for (const auto& [key, unit] : units->texts)
            texts.text(key, unit);
        o.raw("unit_texts", texts.done());
    }
    return o.done();
}

} // namespace

std::string resultsJson(std::string_view file, const InputTexts& in, const Calculation& calculation,
                        const ExchangerOutcome* exchanger, std::optional<UnitSystem> units)
{
    std::optional<LineUnits> lineUnits;
    if (units)
        lineUnits = LineUnits{*units, {}};
    Object o(lineUnits ? &*lineUnits : nullptr);
    o.text("file", file).text("model", text(calculation.model));
    if (const Road* road = calculation.classic())
        classicJson(o, in, calculation, *road);
    else if (const RefinedRoad* refined = calculation.refined())
        refinedJson(o, in, calculation, *refined);
    if (exchanger)
        o.raw("exchanger", exchangerJson(*exchanger, o.units()));
    return withUnitTexts(o, lineUnits);
}

std::string failureJson(std::string_view file, std::string_view message, const ExchangerOutcome* exchanger,
                        std::optional<UnitSystem> units)
{
    std::optional<LineUnits> lineUnits;
    if (units)
        lineUnits = LineUnits{*units, {}};
    Object o(lineUnits ? &*lineUnits : nullptr);
    o.text("file", file).text("failure", message);
    if (exchanger)
        o.raw("exchanger", exchangerJson(*exchanger, o.units()));
    return withUnitTexts(o, lineUnits);
}

} // namespace thermal
