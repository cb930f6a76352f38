#include "thermal/validity.h"

#include "thermal/exchanger.h"
#include "thermal/hydraulics.h"
#include "thermal/number.h"
#include "thermal/refined.h"

#include <charconv>
#include <cmath>

namespace thermal {

// `value` to `digits` significant digits, as "%.*g" writes it (number.h).
std::string shortest(double value, int digits)
{
    return significantText(value, digits);
}

namespace {

// `pattern` with its "%.4g" replaced by `value` to four significant digits.
std::string format(std::string_view pattern, double value)
{
    const auto at = pattern.find("%.4g");
    return std::string(pattern.substr(0, at)) + shortest(value, 4) + std::string(pattern.substr(at + 4));
}

// `T` to four significant digits, or as many more as it takes to read beyond `bound` on the side
// it lies (100.04 °C is not "100 °C" where the note says it is above 100 °C).
std::string beyond(double T, double bound)
{
    std::string shown;
    for (int digits = 4; digits <= 17; ++digits) {
        shown = shortest(T, digits);
        double value = 0;
        std::from_chars(shown.data(), shown.data() + shown.size(), value);
        if ((T > bound) == (value > bound) && value != bound)
            break;
    }
    return shown;
}

} // namespace

// "Re = …" for a Reynolds number below `bound`, with four significant digits unless they would
// round it up to the bound itself (3999.9 is not "4000").
std::string reynoldsBelow(double Re, double bound)
{
    return "Re = " + beyond(Re, bound);
}

namespace {

void streamNotes(std::vector<Note>& notes, const char* stream, Regime regime, double Pr, double Re)
{
    // Dittus & Boelter (1930) was fitted for 0.6 ≤ Pr ≤ 160; Gnielinski (1976) for
    // 0.5 ≤ Pr ≤ 2000 (Incropera & DeWitt, Fundamentals of Heat and Mass Transfer).
    if (regime == Regime::Turbulent && !(Pr >= 0.6 && Pr <= 160))
        notes.push_back({NoteKind::DittusBoelterPr,
                         std::string(stream) + format(": Dittus–Boelter is known for 0.6 ≤ Pr ≤ 160, "
                                                      "here Pr = %.4g.", Pr)});
    if (regime == Regime::Transitional && !(Pr >= 0.5 && Pr <= 2000))
        notes.push_back({NoteKind::GnielinskiPr,
                         std::string(stream) + format(": Gnielinski is known for 0.5 ≤ Pr ≤ 2000, "
                                                      "here Pr = %.4g.", Pr)});
    // Haaland's and Colebrook's factors are fitted to turbulent flow, from about Re = 4000; the
    // laminar solution holds up to about 2300. In between the flow may be either.
    if (Re >= laminarLimit && Re < 4000)
        notes.push_back({NoteKind::TransitionalFriction,
                         std::string(stream) + ": " + reynoldsBelow(Re, 4000)
                             + " lies between 2300 and 4000, where no friction correlation is reliable."});
}

} // namespace

std::pair<std::string, std::string> writtenApart(double smaller, double larger)
{
    // 17 digits tell any two doubles apart.
    for (int digits = 4; digits < 17; ++digits) {
        std::pair<std::string, std::string> texts{shortest(smaller, digits), shortest(larger, digits)};
        double a = 0, b = 0;
        std::from_chars(texts.first.data(), texts.first.data() + texts.first.size(), a);
        std::from_chars(texts.second.data(), texts.second.data() + texts.second.size(), b);
        if (a < b)
            return texts;
    }
    return {shortest(smaller, 17), shortest(larger, 17)};
}

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

struct Temperature {
    const char* name;
    double value; // °C
};

// The fluid's note: its fit's range, T_film where the fit is used outside it, and each of
// `temperatures` that lies outside it. None where all of them lie within.
void fluidNote(std::vector<Note>& notes, std::string_view fluid, double T_film,
               const std::vector<Temperature>& temperatures)
{
    const std::optional<ClassicFluid> known = classicFluidOf(fluid);
    if (!known)
        return;
    const ClassicFluidEntry& e = entryOf(*known);
    std::vector<std::string> below, above;
    for (const Temperature& t : temperatures) {
        if (t.value < e.low)
            below.push_back(std::string(t.name) + " = " + beyond(t.value, e.low) + " °C");
        else if (t.value > e.high)
            above.push_back(std::string(t.name) + " = " + beyond(t.value, e.high) + " °C");
    }
    const bool filmOutside = !(T_film >= e.low && T_film <= e.high);
    if (below.empty() && above.empty() && !filmOutside)
        return;
    std::string text = "The " + std::string(e.word) + " properties are fitted for " + fitRangeText(*known);
    if (filmOutside)
        text += format(", here T_film = %.4g °C", T_film);
    text += '.';
    const auto verb = [](const std::vector<std::string>& items) { return items.size() == 1 ? " is " : " are "; };
    if (!below.empty())
        text += " " + listed(below) + verb(below) + "below that range.";
    if (!above.empty())
        text += " " + listed(above) + verb(above)
                + (e.boilsAtHigh ? "above " + std::string(e.word) + "'s boiling point at 1 atm." : "above that range.");
    notes.push_back({NoteKind::FluidTemperature, text});
}

std::vector<Note> notesOf(const Road& road, int configuration, std::string_view fluid,
                          const std::vector<Temperature>& temperatures)
{
    std::vector<Note> notes;
    // First, as it makes every other figure moot.
    if (const std::optional<NotFinite> why = notFinite(road, configuration))
        notes.push_back({NoteKind::NotFinite, why->text + ": the results carry it through the arithmetic."});
    fluidNote(notes, fluid, road.props.T_film, temperatures);
    streamNotes(notes, "Inner tube", road.regime, road.props.prno, road.rex);
    streamNotes(notes, "Annulus", road.regime1, road.props.prno, road.rex1);
    // Laminar flow takes Nu = 3.66 of a round tube at constant wall temperature in both streams;
    // a concentric annulus with its inner wall heated and its outer one insulated has a higher
    // Nusselt number, growing as the gap narrows (Incropera & DeWitt, Table 8.2).
    if (road.regime1 == Regime::Laminar)
        notes.push_back({NoteKind::LaminarAnnulus,
                         "Annulus: laminar, with Nu = 3.66, the round-tube value; a concentric annulus "
                         "heated on its inner wall has a higher one, for example 5.74 at "
                         "D_in/D_out = 0.5 (Incropera, Table 8.2)."});
    const auto number = [&](Field f) { return road.number[static_cast<std::size_t>(f)]; };
    for (auto [field, name] : {std::pair{Field::v_i, "v_i"}, std::pair{Field::v_o, "v_o"}})
        if (number(field) < 0)
            notes.push_back({NoteKind::NegativeVelocity,
                             std::string(name) + format(" = %.4g m/s is negative; the formulas "
                                                        "carry on with it.", number(field))});
    // A tube whose outside is narrower than its inside: the formulas take ln(D_o₁/D_i₁) as it
    // comes, so the wall lowers R instead of adding to it.
    if (hasWall(configuration) && number(Field::e3) < number(Field::e1)) {
        const auto [outside, inside] = writtenApart(number(Field::e3), number(Field::e1));
        notes.push_back({NoteKind::NegativeWall, "D_o₁ = " + outside + " mm is smaller than D_i₁ = " + inside
                                                     + " mm: the wall term comes out negative"});
    }
    if (hasFouling(configuration))
        for (auto [field, name] : {std::pair{Field::e7, "R_fi"}, std::pair{Field::e8, "R_fo"}})
            if (number(field) < 0)
                notes.push_back({NoteKind::NegativeFouling,
                                 std::string(name) + format(" = %.4g m²K/W is negative; the "
                                                            "formulas carry on with it.", number(field))});
    return notes;
}

} // namespace

std::vector<Note> validityNotes(const Road& road, int configuration, std::string_view fluid)
{
    const auto number = [&](Field f) { return road.number[static_cast<std::size_t>(f)]; };
    return notesOf(road, configuration, fluid, {{"T_bi", number(Field::T_bi)}, {"T_bo", number(Field::T_bo)}});
}

std::vector<Note> calculationNotes(const Calculation& calculation, const InputTexts& in)
{
    if (const RefinedRoad* refined = calculation.refined())
        return refined->notes;
    return validityNotes(*calculation.classic(), in.configuration, in.fluid);
}

std::optional<NotFinite> notFinite(const Road& road, int configuration)
{
    std::vector<std::string> named;
    Marks fields;
    for (const Field f : fieldsRead(configuration)) {
        const double value = road.number[static_cast<std::size_t>(f)];
        if (std::isfinite(value))
            continue;
        named.push_back(std::string(fieldLabel(configuration, f)) + " = " + sixDigits(value) + " "
                        + std::string(fieldUnit(f)));
        fields |= bit(f);
    }
    if (!named.empty())
        return NotFinite{listed(named) + (named.size() == 1 ? " is not a finite number" : " are not finite numbers"),
                         fields};
    // Finite inputs whose arithmetic overflows (a velocity of 1e308 m/s): each result the copy
    // and the JSON write, named as the copy names it, in the order of the road.
    const Properties& p = road.props;
    const Hydraulics h = hydraulics(road, configuration);
    const std::string inner(streamName(Stream::Inner)), annulus(streamName(Stream::Annulus));
    const std::pair<std::string, Maybe> results[] = {
        {"T_film", p.T_film}, {"density ρ", p.density}, {"viscosity μ", p.dynamic_vis},
        {"specific heat c_p", p.Sp_heat}, {"conductivity k", p.th_cond}, {"Prandtl number Pr", p.prno},
        {inner + " Re", road.rex}, {annulus + " Re", road.rex1}, {inner + " f", road.f}, {annulus + " f", road.f1},
        {inner + " Nu", road.Nu}, {annulus + " Nu", road.Nu1}, {inner + " h_i", road.hi}, {annulus + " h_o", road.ho},
        {inner + " A_c", h.inner.A_c}, {inner + " Q", h.inner.Q}, {inner + " ṁ", h.inner.m_dot},
        {inner + " f_ΔP", h.inner.f}, {inner + " ΔP", h.inner.dP}, {inner + " P_pump", h.inner.power},
        {annulus + " A_c", h.annulus.A_c}, {annulus + " Q", h.annulus.Q}, {annulus + " ṁ", h.annulus.m_dot},
        {annulus + " f_ΔP", h.annulus.f}, {annulus + " ΔP", h.annulus.dP}, {annulus + " P_pump", h.annulus.power},
        {"1/(h_i·A_i)", road.R_hi}, {"1/(h_o·A_o)", road.R_ho}, {"the wall term", road.R_wall},
        {"R_fi/A_i", road.R_fi}, {"R_fo/A_o", road.R_fo}, {"R", road.R}, {"Ui", road.Ui}, {"Uo", road.Uo},
        {"UA", h.UA}, {"Ui clean", h.Ui_clean}, {"Uo clean", h.Uo_clean}, {"Ui/Ui clean", h.cleanliness},
    };
    for (const auto& [name, value] : results)
        if (value && !std::isfinite(*value))
            return NotFinite{name + " = " + sixDigits(*value) + " is not a finite number", 0};
    return std::nullopt;
}

std::vector<Note> exchangerNotes(const ExchangerResult& r)
{
    // The refined road's own notes, at the bulk means and the exchanger's lengths, and the flow
    // the energy balance found.
    if (r.refined) {
        std::vector<Note> notes = r.refined->notes;
        if (r.balance) {
            const bool inner = *r.balance == Stream::Inner;
            const std::string m = inner ? "ṁ_i" : "ṁ_o";
            const std::string T = inner ? "T_i" : "T_o";
            notes.push_back({NoteKind::BalanceFlow,
                             m + " = " + sixDigits(inner ? r.m_dot_i : r.m_dot_o) + " kg/s comes from the energy balance: " +
                                 m + " = Q/(c_p·|" + T + ",out − " + T + ",in|), c_p = " +
                                 sixDigits(inner ? r.c_p_i : r.c_p_o) + " J/(kg·K) at its bulk mean."});
        }
        return notes;
    }
    return notesOf(r.road, r.configuration, r.fluid,
                   {{"T_i,in", r.T_i_in}, {"T_bi", r.T_bi}, {"T_i,out", r.T_i_out},
                    {"T_o,in", r.T_o_in}, {"T_bo", r.T_bo}, {"T_o,out", r.T_o_out}});
}

} // namespace thermal
